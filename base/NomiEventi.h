#pragma once
// The names of the event types, used by the lists, pop-ups, printouts and the event-filter
// window: types 1..50 from the language texts, 51..55 (the results of a PAD call) fixed.
// The number of types in use is 50, or 55 when a PAD line exists.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace korb {

class Testi;

class NomiEventi {
public:
    static constexpr int16_t MaxTipi = 55;

    // Fills the names from the language component in its current language.
    void LoadNomiEventi(const Testi& testi);
    // "" outside 1..55.
    QString nome(int tipo) const;

    int16_t NumTipiEvento = 50;

    // The language text number of the name of types 1..50; 0 otherwise.
    static int16_t NumeroTesto(int tipo);

private:
    QStringList nomi_ = QStringList(MaxTipi + 1);
};

// The help file of the application in the configuration folder for a language number.
QString FileGuida(const QString& PercorsoConfig, int16_t lingua);

} // namespace korb
