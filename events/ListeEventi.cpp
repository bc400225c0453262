/*
 * Keeps the rows of active events and, beside them, the row counts by type, by key and type, and
 * by key, type and zone. Adding a row maps the key to the one it is listed under, builds the text
 * from the panel's slots or zones, stores the row, raises the counts and then notifies. Removals
 * by type or zone use the same key mapping and end in RemRigaEvento, which lowers the counts,
 * moves the selection and notifies. Rows, counts and selection have to change together, before the
 * signal goes out, because views may read them from their handlers.
 */
#include "events/ListeEventi.h"

#include "base/NomiEventi.h"
#include "base/RegErrore.h"
#include "base/Suoni.h"
#include "events/ClassiEventi.h"
#include "events/NotificheEventi.h"
#include "events/StringaEvento.h"
#include "peripherals/ListaChiavi.h"
#include "peripherals/NomiTipiSensore.h"
#include "peripherals/ListePeriferiche.h"
#include "platform/Numeri.h"
#include "platform/Testi.h"

#include <limits>

namespace korb {

namespace {

constexpr int32_t ErroreIndice = 9;   // subscript out of range

// Splits a zone code held in 32 bits; a code no zone field can carry splits as 0.
void scomponi(int32_t codice, int16_t& z, int16_t& slot, int16_t& linea, int16_t& modulo) {
    z = (codice >= 0 && codice <= std::numeric_limits<int16_t>::max()) ? int16_t(codice) : int16_t(0);
    ScomponiCodiceZona(z, slot, linea, modulo);
}

// The table of texts starts at PrimoCodiceOriel9, so that code asks for text 0. A code without a
// text is shown by its number.
QString testoOriel9(const Suoni& suoni, int32_t zona) {
    const QString t = suoni.TestiEventiOriel9(int(zona - Suoni::PrimoCodiceOriel9));
    return t.isEmpty() ? QStringLiteral(" ORIEL9:") + NumeroConSegno(zona) : QStringLiteral(" ") + t;
}

// A sensor of device list `modulo` of line `linea` of a kind-1 slot: " description", or
// " Modulo z" / " Sensore z" when unnamed, or " z" when the list is shorter than z.
bool testoSensoreLinea(const Slot& S, int16_t linea, int16_t modulo, int16_t z, QString& testo) {
    // false tells the caller to log a subscript error; the text built so far is kept.
    if (linea < 1 || linea > NumLineeSlot || modulo < 1 || modulo > NumModuliLinea) return false;
    const ModuloLinea& M = S.LineaSlot[size_t(linea)].ModuloLinea[size_t(modulo)];
    // A sensor number beyond the count is not an error and shows as a bare number. This test comes
    // first, so the validity check below catches numbers within the count that the list cannot
    // index, such as one below its first.
    if (M.NumSensori < z) {
        testo += QStringLiteral(" ") + QString::number(z);
        return true;
    }
    if (!M.Sensori.valido(z)) return false;
    const QString d = M.Sensori[z].Descrizione;
    if (!d.isEmpty())
        testo += QStringLiteral(" ") + d;
    else
        testo += QStringLiteral(" ") + (modulo == 2 ? QStringLiteral("Modulo") : QStringLiteral("Sensore")) +
                 QStringLiteral(" ") + QString::number(z);
    return true;
}

// A direct input 1..8 of a kind-0 slot: " description", or " Linea z" when unnamed.
bool testoIngressoDiretto(const Slot& S, int16_t z, QString& testo) {
    if (z < 1 || z > NumSensoriDiretti) return false;
    const QString d = S.SensoriDiretti[size_t(z)].Descrizione;
    testo += QStringLiteral(" ") + (d.isEmpty() ? QStringLiteral("Linea ") + QString::number(z) : d);
    return true;
}

// A channel 1..2 of a kind-3 slot: " name", or " Canale n" when unnamed.
bool testoCanale(const Slot& S, int16_t n, QString& testo) {
    if (n < 1 || n > 2) return false;
    const QString d = S.Canale[size_t(n)];
    testo += QStringLiteral(" ") + (d.isEmpty() ? QStringLiteral("Canale ") + QString::number(n) : d);
    return true;
}

} // namespace

// 12 gives " 12", 0 gives " 0" and -3 gives "-3". Removal and EventoInListe compare rows by these
// strings, so the stored text and the searched one must both come from here.
QString NumeroConSegno(int32_t n) {
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

ListeEventi::ListeEventi(const TabellaChiavi& chiavi, const ListePeriferiche& liste, const NomiEventi& nomi,
                         const Suoni& suoni, const Testi& testi, const NomiTipiSensore& tipiSensore,
                         ServiziListeEventi& servizi, NotificheEventi& notifiche)
    : chiavi_(chiavi), liste_(liste), nomi_(nomi), suoni_(suoni), testi_(testi), tipiSensore_(tipiSensore),
      servizi_(servizi), notifiche_(notifiche) {}

// Goes from the key to its IdxPerOnLine and from there to the panel. Null when either index is not
// valid, so callers must test the result.
const Periferica* ListeEventi::panelDellaChiave(int16_t chiave) const {
    if (!chiavi_.lista().valido(chiave)) return nullptr;
    const int16_t idx = chiavi_.lista()[chiave].IdxPerOnLine;
    return liste_.ListaPerOnLine.valido(idx) ? &liste_.ListaPerOnLine[idx] : nullptr;
}

// The key changes only when it is valid, the type is a panel-wide one and the key belongs to a
// sector panel. AddEventoInLista and rimuovi both pass through here; if one of them did not, a
// removal would look under a key the row was never filed under.
int16_t ListeEventi::chiaveDiLista(int16_t chiave, int16_t tipo) const {
    if (!chiavi_.lista().valido(chiave) || !IsEventoDiCentrale(tipo) || !chiavi_.IsKeyASettori(chiave)) return chiave;
    return chiavi_.GetKeyDaPOL(chiavi_.lista()[chiave].IdxPerOnLine, QualsiasiSubunit);
}

void ListeEventi::AddEventoInLista(QByteArrayView oraData, int16_t chiave, int16_t tipo, int32_t codiceZona,
                                   int16_t ausiliario) {
    if (chiave == -1) return;
    Passi p(QStringLiteral("AddEventoInLista"));
    // Mapped before anything is looked up, so the description, the panel, the stored key and the
    // counts all refer to the same key.
    chiave = chiaveDiLista(chiave, tipo);

    QString testo = nomi_.nome(tipo) + QStringLiteral(" ");
    const Chiave* K = chiavi_.lista().valido(chiave) ? &chiavi_.lista()[chiave] : nullptr;
    const Periferica* P = panelDellaChiave(chiave);
    // An unknown key is logged but the row is still added, without a description, so the event is
    // not lost from the list.
    if (K)
        testo += IsEventoNormale(tipo) ? K->Descrizione : K->DescrPeriferica;
    else
        p.errore(ErroreIndice);

    int32_t zona = 0;
    // A nonzero ausiliario takes the place of the zone: the row stores it as its zone value and
    // codiceZona is ignored. Type 27 with ausiliario 3 is listed with zone " 3". A number outside
    // the known range is still stored but adds nothing to the text.
    if (ausiliario != 0) {
        zona = ausiliario;
        if (tipo == 27 || tipo == 28) {
            if (ausiliario >= 1 && ausiliario <= NumAusiliari) testo += QStringLiteral(" ") + NumeroConSegno(ausiliario);
        } else if (ausiliario >= 0 && ausiliario <= NumTelecomandi) {
            if (P)
                testo += QStringLiteral(" ") + P->Telecomando[size_t(ausiliario)].Descrizione;
            else
                p.errore(ErroreIndice);
        }
    } else if (!P || !GetTipoCentrale(*P)) {
        // Without a panel, or on one whose GetTipoCentrale is 0, the code is a plain zone number
        // or an Oriel9 code. Any other code leaves the row with zone 0 and no zone text.
        if (codiceZona >= 1 && codiceZona <= 145) {
            testo += QStringLiteral(" ") + NumeroConSegno(codiceZona);
            zona = codiceZona;
        } else if (codiceZona >= Suoni::PrimoCodiceOriel9 && codiceZona <= Suoni::UltimoCodiceOriel9) {
            testo += testoOriel9(suoni_, codiceZona);
            zona = codiceZona;
        }
    } else {
        // The whole code is stored before it is split, so the row can be found by it even when the
        // slot cannot be described.
        zona = codiceZona;
        int16_t z, slot, linea, modulo;
        scomponi(codiceZona, z, slot, linea, modulo);
        if (slot > 0) {
            if (slot > MaxSlot) {
                p.errore(ErroreIndice);
            } else {
                const Slot& S = P->Slot[size_t(slot)];
                testo += QStringLiteral(" ") + S.Descrizione;
                bool ok = true;
                switch (S.Tipo) {
                case SlotLineeDirette:
                    // A z outside the direct inputs names the slot alone and is no error.
                    if (z >= 1 && z <= NumSensoriDiretti) ok = testoIngressoDiretto(S, z, testo);
                    break;
                case SlotLinee:
                    // The last two digits of z are the sensor number in the device list: a z of
                    // 105 looks up sensor 5.
                    if (z >= 1) ok = testoSensoreLinea(S, linea, modulo, int16_t(z % 100), testo);
                    break;
                case SlotSemplice:
                    if (z >= 1) testo += QStringLiteral(" ") + QString::number(z);
                    break;
                case SlotCanali:
                    if (linea == 1 || linea == 2) ok = testoCanale(S, linea, testo);
                    break;
                default:
                    break;
                }
                if (!ok) p.errore(ErroreIndice);
            }
        }
    }

    Riga r;
    const auto quando = LeggiOraeData(oraData);
    // When the time cannot be parsed, the first five characters received stand in for "hh:mm".
    // qMin is needed because first() must not be asked for more bytes than there are.
    const QString ora = quando ? quando->time().toString(QStringLiteral("hh:mm"))
                               : QString::fromLatin1(oraData.first(qMin<qsizetype>(5, oraData.size())));
    r.testo = ora + QStringLiteral(" ") + testo;
    r.te = NumeroConSegno(tipo);
    r.zona = NumeroConSegno(zona);
    // A deep copy: the view does not own its bytes and the row outlives the call.
    r.oed = oraData.toByteArray();
    r.chiave = chiave;
    r.tipo = tipo;
    r.zonaNum = zona;
    // Counted while r is still whole; it is moved into the list on the next line.
    conta(r, +1);
    righe_.push_back(std::move(r));
    ++perTipo_[tipo];
    const int nuova = NumRighe() - 1;
    // Sent last, so a handler called at once already finds the row and its counts.
    emit notifiche_.righeInserite(nuova, nuova);
}

// Common body of the two removals. zona null matches any zone; soloUltima stops after the first
// match, which is the newest row because the scan starts at the end.
void ListeEventi::rimuovi(int16_t chiave, int16_t tipo, const QString* zona, bool soloUltima, const char* routine) {
    Passi p(QString::fromLatin1(routine));
    chiave = chiaveDiLista(chiave, tipo);
    const QString te = NumeroConSegno(tipo);
    // Going downwards, erasing row i shifts only rows already visited, so none is skipped. When
    // the last remaining row goes, i is 0 and the loop ends.
    for (int i = NumRighe() - 1; i >= 0; --i) {
        const Riga& r = righe_[size_t(i)];
        if (r.chiave != chiave || r.te != te || (zona && r.zona != *zona)) continue;
        // Must come before the row is removed: r refers into righe_ and does not survive the
        // erase.
        p.passo([&] { servizi_.RemZonaDaGiroMappe(r.chiave, tipo, int32_t(Val(r.zona))); });
        RemRigaEvento(i);
        if (soloUltima) return;
    }
}

void ListeEventi::RemEventoDaLista(int16_t chiave, int16_t tipo) {
    rimuovi(chiave, tipo, nullptr, false, "RemEventoDaLista");
}

void ListeEventi::RemEventoZonaDaLista(int16_t chiave, int16_t tipo, int32_t zona) {
    const QString v = NumeroConSegno(zona);
    rimuovi(chiave, tipo, &v, true, "RemEventoZonaDaLista");
}

// The key is compared as it stands, without chiaveDiLista, so panel-wide rows of a sector panel go
// with the key they are filed under. The map tour is told once for the whole key instead of row by
// row.
void ListeEventi::RemEventiLinea(int16_t chiave) {
    for (int i = NumRighe() - 1; i >= 0; --i)
        if (righe_[size_t(i)].chiave == chiave) RemRigaEvento(i);
    servizi_.RemPerifericaDaGiroMappe(chiave);
}

void ListeEventi::RemRigaEvento(int riga) {
    if (riga < 0 || riga >= NumRighe()) {
        RegErrore(0, 0, ErroreIndice, QStringLiteral("RemRigaEvento"));
        return;
    }
    // Removing the only row counts as emptying the list: views get listeSvuotate and no
    // righeRimosse.
    if (NumRighe() == 1) {
        Svuota();
        return;
    }
    // Both counts are lowered before the erase, since they need the row's type, key and zone. A
    // type that reaches 0 is dropped, which keeps types without rows out of RighePerTipo.
    const auto t = perTipo_.find(righe_[size_t(riga)].tipo);
    if (t != perTipo_.end() && --t->second <= 0) perTipo_.erase(t);
    conta(righe_[size_t(riga)], -1);
    righe_.erase(righe_.begin() + riga);
    // With row 5 selected, removing row 2 moves the selection to 4, removing row 5 clears it and
    // removing row 7 leaves it alone.
    if (riga < selezionata_)
        --selezionata_;
    else if (riga == selezionata_)
        selezionata_ = -1;
    emit notifiche_.righeRimosse(riga, riga);
}

// The counts are cleared with the rows; left behind, they would make ContaRighe report events no
// longer listed. The signal goes out even if the list was already empty.
void ListeEventi::Svuota() {
    righe_.clear();
    perTipo_.clear();
    perChiaveTipo_.clear();
    perChiaveTipoZona_.clear();
    selezionata_ = -1;
    emit notifiche_.listeSvuotate();
}

bool ListeEventi::IsEventoDellaChiave(int16_t chiaveRiga, int16_t chiaveMostrata, int16_t tipo) const {
    // Tested before the comparison, otherwise two missing keys of -1 would count as the same key.
    if (chiaveRiga == -1 || chiaveMostrata == -1) return false;
    if (chiaveRiga == chiaveMostrata) return true;
    const auto& L = chiavi_.lista();
    if (!L.valido(chiaveRiga) || !L.valido(chiaveMostrata)) return false;
    // Two different keys of one panel share IdxPerOnLine; a normal event still concerns its own
    // key alone.
    return L[chiaveRiga].IdxPerOnLine == L[chiaveMostrata].IdxPerOnLine && !IsEventoNormale(tipo);
}

// Rebuilds the text from the row's type and zone instead of reusing the stored one, because the
// description comes from the shown key's panel. Where the description fails, the text reached so
// far is returned.
QString ListeEventi::GetTestoEventoLista(int riga, int16_t chiaveMostrata) const {
    if (riga < 0 || riga >= NumRighe()) {
        RegErrore(0, 0, ErroreIndice, QStringLiteral("GetTestoEventoLista"));
        return {};
    }
    Passi p(QStringLiteral("GetTestoEventoLista"));
    const Riga& r = righe_[size_t(riga)];
    const int16_t t = int16_t(Val(r.te));
    const int32_t v = int32_t(Val(r.zona));
    QString testo = r.testo.left(5) + QStringLiteral(" ") + nomi_.nome(t);
    // Zone 0 means there is nothing to describe, so no panel is needed and a missing one is not
    // logged.
    if (v == 0) return testo;
    const Periferica* P = panelDellaChiave(chiaveMostrata);
    if (!P) {
        p.errore(ErroreIndice);
        return testo;
    }
    int16_t z, slot, linea, modulo;
    scomponi(v, z, slot, linea, modulo);

    // For types 24 to 26 the zone value is an index into Telecomando, so it must be handled before
    // it is taken for a slot or sensor.
    if (t >= 24 && t <= 26) {
        if (z >= 1 && z <= NumTelecomandi)
            testo += QStringLiteral(" ") + NumeroConSegno(z) + QStringLiteral(" ") + P->Telecomando[size_t(z)].Descrizione;
        return testo;
    }
    if (slot > 0) {
        if (slot > MaxSlot) {
            p.errore(ErroreIndice);
            return testo;
        }
        const Slot& S = P->Slot[size_t(slot)];
        testo += QStringLiteral(" ") + S.Descrizione;
        bool ok = true;
        if (S.Tipo == SlotLineeDirette)
            ok = testoIngressoDiretto(S, z, testo);
        else if (S.Tipo == SlotLinee)
            ok = testoSensoreLinea(S, linea, modulo, int16_t(z % 100), testo);
        else if (S.Tipo == SlotCanali && z <= 2)
            ok = testoCanale(S, z, testo);
        else
            testo += QStringLiteral(" ") + QString::number(z);
        if (!ok) p.errore(ErroreIndice);
        return testo;
    }
    // A number above the panel's sensor count is either an Oriel9 code or left undescribed.
    // Neither is an error, hence the test before the index check.
    if (z > P->NumSensori) {
        if (z >= Suoni::PrimoCodiceOriel9 && z <= Suoni::UltimoCodiceOriel9) testo += testoOriel9(suoni_, z);
        return testo;
    }
    if (!P->Sensori.valido(z)) {
        p.errore(ErroreIndice);
        return testo;
    }
    const Sensore& s = P->Sensori[z];
    const QString zonaTesto = testi_.Testo(211) + QStringLiteral(" ") + NumeroConSegno(z);
    // A sensor of type -1 gets the zone label and number alone, without type name or description.
    if (s.NTipo == -1)
        testo += QStringLiteral(" ") + zonaTesto;
    else
        testo += QStringLiteral(" ") + tipiSensore_.NomeTipoSensore(s.NTipo) + QStringLiteral(" ") + zonaTesto +
                 QStringLiteral(" ") + s.Descrizione;
    return testo;
}

// Updates both count maps with +1 or -1. A row with key 5, type 12 and zone 3 counts under 327692
// (5 x 65536 + 12) in the first map and under that index plus 3 shifted left by 32 bits in the
// second. Entries that fall to 0 are erased, so a missing entry means no rows.
void ListeEventi::conta(const Riga& r, int delta) {
    for (auto [mappa, i] : {std::pair{&perChiaveTipo_, indice(r.chiave, r.tipo)},
                            std::pair{&perChiaveTipoZona_, indice(r.chiave, r.tipo, r.zonaNum)}}) {
        const auto it = mappa->try_emplace(i, 0).first;
        if ((it->second += delta) <= 0) mappa->erase(it);
    }
}

// The key must already be the listed one, as ChiaveDiLista gives it; no mapping is done here.
int ListeEventi::ContaRighe(int16_t chiave, int16_t tipo) const {
    const auto it = perChiaveTipo_.find(indice(chiave, tipo));
    return it == perChiaveTipo_.end() ? 0 : it->second;
}

int ListeEventi::ContaRighe(int16_t chiave, int16_t tipo, int32_t zona) const {
    const auto it = perChiaveTipoZona_.find(indice(chiave, tipo, zona));
    return it == perChiaveTipoZona_.end() ? 0 : it->second;
}

// Scans the rows, since the counts cannot leave one zone out. The key is compared as given,
// without mapping.
bool ListeEventi::EventoInListe(int16_t chiave, int16_t tipo, int32_t zonaEsclusa) const {
    const QString te = NumeroConSegno(tipo), esclusa = NumeroConSegno(zonaEsclusa);
    for (const Riga& r : righe_)
        if (r.chiave == chiave && r.te == te && r.zona != esclusa) return true;
    return false;
}

QString ListeEventi::ListaEventi(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].testo : QString(); }
QString ListeEventi::ListaTE(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].te : QString(); }
QString ListeEventi::ListaZone(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].zona : QString(); }
QByteArray ListeEventi::ListaOeD(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].oed : QByteArray(); }
int16_t ListeEventi::ItemData(int riga) const { return riga >= 0 && riga < NumRighe() ? righe_[size_t(riga)].chiave : int16_t(-1); }

std::vector<int32_t> ListeEventi::ZoneEscluse(int16_t chiave) const {
    std::vector<int32_t> zone;
    // Walks backwards so that the latest exclusion comes first.
    for (auto r = righe_.rbegin(); r != righe_.rend(); ++r)
        if (r->chiave == chiave && r->tipo == 10) zone.push_back(r->zonaNum);
    return zone;
}

} // namespace korb
