/*
 * Turns a moment into a change stamp, and reads and writes one stamp per panel in a database file.
 * A read asks daLeggere for a connection, either the one held open across calls or one local to
 * the call, then lets ReadModificaPeriferica take the stamp from the recordset. A write opens a
 * connection of its own and changes or adds the panel's row. The hold counter and the held
 * connection are the state that calls share. The function at the end works on the in-memory total
 * list and leaves the file alone.
 */
#include "peripherals/ModifichePeriferiche.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"

#include <QDir>

namespace korb {

QString TimbroModifica(const QDateTime& quando) {
    const QDate d = quando.date();
    const QTime t = quando.time();
    // 3 April 2024 at 09:05 gives "09:0503042024". The zero padding keeps the width fixed, so
    // equal moments give equal text.
    return QString::asprintf("%02d:%02d%02d%02d%04d", t.hour(), t.minute(), d.day(), d.month(), d.year());
}

ModifichePeriferiche::ModifichePeriferiche(QString PercorsoDb, const Orologio& orologio)
    : PercorsoDb_(std::move(PercorsoDb)), orologio_(orologio) {}

Schema ModifichePeriferiche::schema() {
    return Schema{{SchemaTabella{NomeTabella,
                                 {{QStringLiteral("ServId"), TipoCampo::Intero},
                                  {QStringLiteral("codPeriferica"), TipoCampo::Intero},
                                  {QStringLiteral("UltimaModifica"), TipoCampo::Testo}},
                                 {QStringLiteral("ServId"), QStringLiteral("codPeriferica")}}}};
}

QString ModifichePeriferiche::percorsoFile() const { return TrovaFile(PercorsoDb_, NomeFile); }

void ModifichePeriferiche::ReadModificaPeriferica(Recordset& rs, int16_t ServId, int16_t CodPeriferica, Periferica& P) {
    Passi p(QStringLiteral("errore ReadModificaPeriferica"));
    if (!rs.aperto()) {
        p.errore(codici::DatabaseNonAperto);
        return;
    }
    // A panel without a row gets TimbroAssente, which differs from the default 00:0000000000, so
    // it does not compare equal to a freshly cleared record.
    if (rs.FindFirst({{QStringLiteral("ServId"), ServId}, {QStringLiteral("codperiferica"), CodPeriferica}}))
        P.UltimaModifica = rs.testo(QStringLiteral("UltimaModifica"), P.UltimaModifica);
    else
        P.UltimaModifica = TimbroAssente;
}

void ModifichePeriferiche::TieniAperto(bool si) {
    // Two holds and one release leave 1, so the connection stays open. The floor of 0 stops a
    // surplus release from cancelling the next hold.
    tenuto_ = std::max(tenuto_ + (si ? 1 : -1), 0);
    if (tenuto_ == 0) aperto_.chiudi();
}

Database* ModifichePeriferiche::daLeggere(Database& locale, Esito& esito) {
    static const Schema s = schema();
    // esito is left untouched here, so the step in the caller reports the fresh Esito it passed
    // in.
    if (tenuto_ > 0 && aperto_.aperto()) return &aperto_;
    Database& db = tenuto_ > 0 ? aperto_ : locale;
    esito = db.apri(percorsoFile(), Durata::CartellaDati, &s);
    return esito.ok() ? &db : nullptr;
}

void ModifichePeriferiche::LoadModificaPeriferica(int16_t ServId, int16_t CodPeriferica, Periferica& P) {
    Passi p(QStringLiteral("errore LoadModificaPeriferica"));
    // Declared before rs, so the recordset is destroyed before the connection it reads from.
    Database locale;
    Database* db = nullptr;
    Recordset rs;
    if (!p.passo([&] {
            Esito e;
            db = daLeggere(locale, e);
            return e;
        }))
        return;
    if (!p.passo([&] {
            return rs.apriSnapshot(*db,
                                   QStringLiteral("SELECT * FROM Periferiche WHERE ServId = ? AND codPeriferica = ? ORDER BY rowid"),
                                   {ServId, CodPeriferica});
        }))
        return;
    ReadModificaPeriferica(rs, ServId, CodPeriferica, P);
}

bool ModifichePeriferiche::SaveModificaPeriferica(Periferica& P, bool nuovo) {
    // P takes the new stamp before the write, so it keeps that stamp even when storing fails.
    if (nuovo) P.UltimaModifica = TimbroModifica(orologio_.adesso());
    return ScriviTimbro(P.ServId, P.CodPeriferica, P.UltimaModifica);
}

bool ModifichePeriferiche::ScriviTimbro(int16_t ServId, int16_t CodPeriferica, const QString& timbro) {
    Passi p(QStringLiteral("error SaveModificaPeriferica"));
    static const Schema s = schema();
    Database db;
    Recordset rs;
    if (!p.passo([&] { return db.apri(percorsoFile(), Durata::CartellaDati, &s); })) return false;
    if (!p.passo([&] {
            return rs.apriDynaset(db, NomeTabella, QStringLiteral("ServId = ? AND codPeriferica = ?"), {ServId, CodPeriferica});
        }))
        return false;
    // The search result decides between changing the row and adding one, which keeps one row per
    // panel.
    const bool trovato = rs.FindFirst({{QStringLiteral("ServId"), ServId}, {QStringLiteral("codperiferica"), CodPeriferica}});
    p.passo([&] { return trovato ? rs.Edit() : rs.AddNew(); });
    p.passo([&] { return rs.imposta(QStringLiteral("ServId"), ServId); });
    p.passo([&] { return rs.imposta(QStringLiteral("codPeriferica"), CodPeriferica); });
    p.passo([&] { return rs.imposta(QStringLiteral("UltimaModifica"), timbro); });
    // The row is stored only if each earlier step succeeded, so a half-filled row is not written.
    if (!p.fallito()) p.passo([&] { return UpdateRecordset(rs); });
    return !p.fallito();
}

void UpdateSensoreListaTotale(TabellaUno<Periferica>& ListaTotalePeriferiche, int16_t ServId, int16_t CodPeriferica,
                              int n, int slot, int linea, int lista, const Sensore& S, const QString& timbro) {
    if (slot < 1 || n < 1 || slot > MaxSlot) return;
    Periferica* P = nullptr;
    for (auto& voce : ListaTotalePeriferiche)
        if (voce.CodPeriferica == CodPeriferica && voce.ServId == ServId) {
            P = &voce;
            break;
        }
    if (!P) return;
    P->UltimaModifica = timbro;
    korb::Slot& s = P->Slot[size_t(slot)];
    if (linea == 0) {
        if (n <= NumSensoriDiretti) copysensore(S, s.SensoriDiretti[size_t(n)]);
        return;
    }
    if (linea < 1 || linea > NumLineeSlot || lista < 1 || lista > NumModuliLinea) return;
    // 205 gives device 5, and 5 itself gives the same device.
    const int e = n % 100;
    if (e == 0) return;   // 100, 200, ... name no device
    ModuloLinea& M = s.LineaSlot[size_t(linea)].ModuloLinea[size_t(lista)];
    // The list must reach e before the copy, since Sensori[e] may not exist yet.
    CresciSensori(M.Sensori, M.NumSensori, e);
    copysensore(S, M.Sensori[e]);
}

} // namespace korb
