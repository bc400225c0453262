#pragma once
// A service message as its receiver reads it:
//
//   1      "Q"
//   2-3    sender ServId;  4-5 sender workstation number
//   6-8    code;  9-10 first argument;  11-13 second argument
//   14-    data (empty when the message is 13 characters or shorter)
//
// Each numeric field is the number its text gives by the classic rule (leading blanks, an
// optional sign, the leading digits: "-01" is -1, a field without digits or missing from a
// short message is 0). The sender fields are what the message says; who sent it is the
// station whose link delivered it.
#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

namespace korb {

struct MessaggioServizio {
    int16_t servId = 0;
    int16_t numero = 0;
    int16_t codice = 0;
    int16_t primo = 0;
    int16_t secondo = 0;
    QByteArray dati;

    bool operator==(const MessaggioServizio&) const = default;
};

MessaggioServizio LeggiMessaggioServizio(QByteArrayView messaggio);

} // namespace korb
