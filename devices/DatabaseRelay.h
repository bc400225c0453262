#pragma once
// Relay.MDB of the configuration folder, the relay store: the cards (table Relvo, which the
// program only reads; a site fills it with any SQLite tool), one row per configured relay
// (Relays) and one row per automatic rule of a relay (Relay, in table order per relay). The
// file is opened for each load or save and closed after it.
//
// A rule row names the panel by ServId and CodPeriferica, so that a panel of one server never
// touches the rules of another server's panel with the same number; a row of an older file,
// whose ServId is Null, is this workstation's own server's.
#include "devices/SchedeIO.h"
#include "platform/Esito.h"
#include "platform/Schema.h"

#include <QString>
#include <cstdint>

namespace korb {

class Database;

class DatabaseRelay {
public:
    static inline const QString NomeFile = QStringLiteral("Relay.MDB");
    static Schema schema();

    // `schede` holds the card table that the loads fill and the saves read.
    DatabaseRelay(SchedeIO& schede, QString PercorsoConfig) : schede_(schede), percorso_(std::move(PercorsoConfig)) {}

    // This workstation's ServId: the server of the rule rows that name none.
    int16_t ServIdProprio = 0;

    // The cards, in table order: each row adds a card; one of type 1, 2 or 3 gets its
    // points with the relays' defaults, one of another type no point. Logged once on a
    // failure ("Error loading relay list"); a file that cannot be opened leaves no card.
    void LoadListaRelvo();
    // The relays' settings of one card: defaults first, then the card's rows whose relay
    // number is within its points ("Error loading relay list").
    void LoadRelays(int16_t scheda);
    // The rules of every relay of one card, in table order ("Error loading automatico list").
    void LoadAutoRelay(int16_t scheda);
    // Writes one relay's settings: its row is edited, or added when there is none ("Error
    // save relay "). The error is returned as well, logged already.
    Esito SaveRelay(int16_t scheda, int16_t relay);
    // Rewrites one relay's rules whole, in list order, skipping the rules deleted in the
    // editor (TipoEvento -1); in one transaction ("Error save automatico list").
    Esito SaveAutoRelay(int16_t scheda, int16_t relay);

    // A deleted panel: every rule row that names it (a row without ServId naming the own
    // server's). Logged on a failure ("Error DelPeriferica") and returned.
    Esito DelRegolePeriferica(int16_t ServId, int16_t CodPeriferica);

private:
    Esito apri(Database& db) const;

    SchedeIO& schede_;
    QString percorso_;
};

} // namespace korb
