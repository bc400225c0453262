/*
 * Keeps the texts and live pictures of four icon sets in step with a database table, and hands
 * them to labels, tooltips and settings windows. A set number selects two parallel arrays: Lista
 * gives the names and files, sized by the constructor, and Vive gives the pixmaps, sized by
 * InitIcone, which therefore has to run before any picture can be stored. Loading goes from
 * LoadIcone through LoadIcons to LoadFileIcona, laying down built-in pictures first and letting
 * the rows replace them. Saving goes from the lists in memory through saveicone to SaveIcons
 * within one transaction. Collega supplies the data folder, the screen area and the reception
 * window.
 */
#include "views/CatalogoIcone.h"

#include "base/Configurazione.h"
#include "base/RegErrore.h"
#include "base/Routine.h"
#include "base/Schermo.h"
#include "base/UpdateRecordset.h"
#include "events/finestre/FrmRicezione.h"
#include "platform/Database.h"
#include "platform/Numeri.h"
#include "platform/Recordset.h"
#include "platform/Testi.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <algorithm>
#include <vector>

namespace korb {

namespace {

const QString CampoTipo = QStringLiteral("tipo");
const QString CampoId = QStringLiteral("idIcone");
const QString CampoFile = QStringLiteral("FileIcone");
const QString CampoDescrizione = QStringLiteral("Descrizione");
const QString Vuoto = QStringLiteral("   ");   // an empty value as it is stored

// The character of Options that holds the icon size.
constexpr int PosizioneDimIcone = 13;

// The four sets in the order they are loaded.
constexpr int16_t OrdineCaricamento[] = {insiemi::Pannello, insiemi::Relay, insiemi::Sensori, insiemi::Mappa};

// The picture of a file: the 32 x 32 image of an icon file that holds several, else its first.
// A null image and the reason when none can be read.
QImage LeggiImmagine(const QString& percorso, QString& motivo) {
    // Tested before the reader is used, so a missing file or a folder gets a plain reason in the
    // log instead of the reader's own error text.
    if (!QFileInfo(percorso).isFile()) {
        motivo = QStringLiteral("not found");
        return {};
    }
    QImageReader r(percorso);
    QImage scelta;
    // The reader does not move to the next image by itself: each one is jumped to.
    const int numero = std::clamp(r.imageCount(), 1, 64);
    // imageCount() is 0 or negative for a format that cannot count its images; the clamp still
    // gives one read then, and 64 bounds the work for a file that announces more.
    for (int n = 0; n < numero; ++n) {
        // The reader already stands on image 0, so the jump is left out there and formats without
        // jump support still deliver their single picture.
        if (n > 0 && !r.jumpToImage(n)) break;
        QImage i = r.read();
        if (i.isNull()) break;
        if (i.size() == QSize(32, 32)) return i;
        // Only the first image is kept as the fallback. Sizes 16, 48, 32 return the third image;
        // sizes 16, 48 return the 16.
        if (scelta.isNull()) scelta = std::move(i);
    }
    if (scelta.isNull()) motivo = r.errorString();
    return scelta;
}

// A stored text read back: trimmed, so three blanks are empty.
QString Letto(const Recordset& rs, const QString& campo) { return rs.testo(campo).trimmed(); }

} // namespace

// This is an index, not a count: arrays need one element more (21 for set 2) and loops run with
// <=. An unknown set also gives 0, the same as a set with one slot, so callers still have to check
// Lista or Vive for nullptr.
int16_t GetMaxIcona(int16_t insieme) {
    switch (insieme) {
    case insiemi::Pannello:
    case insiemi::Mappa: return 13;
    case insiemi::Sensori: return 20;
    case insiemi::Relay: return 1;
    default: return 0;
    }
}

// SaveCfgDimIcone accepts any digit, so sizes 4 to 9 are possible and must not index the table.
int LatoIcona(int16_t DimIcone) {
    static constexpr int lati[] = {480, 400, 320, 240};
    return DimIcone >= 0 && DimIcone <= 3 ? lati[DimIcone] : 0;
}

QPoint PosizioneDescrIcona(int top, int left, int lato, QSize etichetta, QSize area) {
    int t = top + lato;
    // With an area 8000 high, an icon of 480 at top 7500 and a label 200 high, the label would end
    // at 8180, so it moves above the icon, to 7300.
    if (t + etichetta.height() > area.height()) t = top - etichetta.height();
    int l = left + lato / 2 - etichetta.width() / 2;
    // With a label 900 wide, an icon of 480 at left 0 gives 240 - 450 = -210, which becomes 100.
    // At left 9700 in an area 10000 wide the label would end at 10390, so it starts at 10000 - 150
    // - 900 = 8950.
    if (l < 0) l = 100;
    else if (l + etichetta.width() > area.width()) l = area.width() - 150 - etichetta.width();
    return {l, t};
}

Schema CatalogoIcone::schema() {
    SchemaTabella icone{Tabella,
                        {{CampoTipo, TipoCampo::Intero},
                         {CampoId, TipoCampo::Intero},
                         {CampoFile, TipoCampo::Testo},
                         {CampoDescrizione, TipoCampo::Testo}},
                        {},
                        {{QStringLiteral("icone_tipo"), {CampoTipo, CampoId}}}};
    return Schema{{icone}};
}

// The text lists have their full size from the start, while the pixmap arrays are left to
// InitIcone.
CatalogoIcone::CatalogoIcone()
    : ListaIconePannello(GetMaxIcona(insiemi::Pannello) + 1), ListaIconeSensori(GetMaxIcona(insiemi::Sensori) + 1),
      ListaIconeMappa(GetMaxIcona(insiemi::Mappa) + 1), ListaIconeRelay(GetMaxIcona(insiemi::Relay) + 1) {}

// Collegamenti has reference members and cannot be assigned, so emplace builds it anew, also on a
// repeated call. The configuration and screen it refers to must outlive their use here.
void CatalogoIcone::Collega(Collegamenti c) { c_.emplace(std::move(c)); }

QString CatalogoIcone::PercorsoDb() const { return c_ ? c_->cfg.PercorsoDb : QString(); }

ListaIcone* CatalogoIcone::Lista(int16_t insieme) {
    switch (insieme) {
    case insiemi::Pannello: return &ListaIconePannello;
    case insiemi::Sensori: return &ListaIconeSensori;
    case insiemi::Mappa: return &ListaIconeMappa;
    case insiemi::Relay: return &ListaIconeRelay;
    default: return nullptr;
    }
}

QVector<QPixmap>* CatalogoIcone::Vive(int16_t insieme) {
    // as_const selects the const overload, which holds the one switch; without it this function
    // would call itself without end. Casting the const away is valid because the object is not
    // const here.
    return const_cast<QVector<QPixmap>*>(std::as_const(*this).Vive(insieme));
}

const QVector<QPixmap>* CatalogoIcone::Vive(int16_t insieme) const {
    switch (insieme) {
    case insiemi::Pannello: return &icons.iPannello;
    case insiemi::Sensori: return &icons.iSensori;
    case insiemi::Mappa: return &icons.iGenerale;
    case insiemi::Relay: return &icons.iRelay;
    default: return nullptr;
    }
}

void CatalogoIcone::InitIcone() {
    // The slots added by resize hold null pixmaps until LoadIcons fills them.
    for (int16_t s : OrdineCaricamento) Vive(s)->resize(GetMaxIcona(s) + 1);
}

// For sets 1 and 3 the slot number is itself the index of the picture in Icons, except for slots
// 11 and 13; slot 13 also differs between the two sets. Sensor types have no pictures of their own
// and share Default.
QPixmap CatalogoIcone::predefinita(int16_t insieme, int16_t slot) const {
    switch (insieme) {
    case insiemi::Mappa:
    case insiemi::Pannello:
        if (slot == 11) return icons.Img(Icons::ImgWalkTestFinito);
        if (slot == 13) return icons.Img(insieme == insiemi::Mappa ? Icons::ImgTuttiGliStati : Icons::ImgNuovoAllarme);
        return icons.Img(slot);
    case insiemi::Relay: return icons.Img(slot == 0 ? Icons::ImgReleAcceso : Icons::ImgReleSpento);
    default: return icons.Default();
    }
}

// A slot outside the set, or a set that is not one, fails the routine's step; the live array
// may be shorter than the set before InitIcone.
void CatalogoIcone::clearicons(int16_t insieme, ListaIcone& lista, int16_t massimo) {
    Passi p(QStringLiteral("error clearicons"));
    QVector<QPixmap>* vive = Vive(insieme);
    for (int16_t i = 0; i <= massimo; ++i)
        p.passo([&] {
            if (i >= lista.size()) return false;
            lista[i].Descrizione.clear();
            lista[i].FileIcone.clear();
            // The texts are emptied before this test, so old names are gone even when the pixmap
            // array has not been sized yet and the step fails.
            if (!vive || i >= vive->size()) return false;
            (*vive)[i] = icons.Default();
            return true;
        });
}

void CatalogoIcone::loaddefaulticona(int16_t insieme, ListaIcone& lista, int16_t slot) {
    Passi p(QStringLiteral("error loaddefaulticona"));
    p.passo([&] {
        QVector<QPixmap>* vive = Vive(insieme);
        if (!vive || slot < 0 || slot >= vive->size() || slot >= lista.size()) return false;
        (*vive)[slot] = predefinita(insieme, slot);
        return true;
    });
}

void CatalogoIcone::LoadFileIcona(int16_t insieme, ListaIcone& lista, int16_t slot) {
    if (slot < 0 || slot >= lista.size()) {
        RegErrore(0, 0, 0, QStringLiteral("LoadFileIcona: set %1 has no slot %2").arg(insieme).arg(slot));
        return;
    }
    // A reference into the list: clearing nome further down forgets the file name in the set
    // itself.
    QString& nome = lista[slot].FileIcone;
    QVector<QPixmap>* vive = Vive(insieme);
    // A slot without a file is a normal case and leaves no log entry.
    if (nome.isEmpty() || !vive || slot >= vive->size()) {
        loaddefaulticona(insieme, lista, slot);
        return;
    }
    const QString percorso = PathImmagine(nome, PercorsoDb());
    QString motivo;
    QImage immagine;
    if (percorso.isEmpty())
        motivo = nome.contains('/') || nome.contains('\\') || nome.contains(QLatin1String(".."))
                     ? QStringLiteral("not a bare file name")
                     : QStringLiteral("too short a name");
    else
        immagine = LeggiImmagine(percorso, motivo);
    if (immagine.isNull()) {
        // The entry has to be written before nome is cleared, since it quotes the name. Both
        // strings go into one arg call, so a percent sign in a file name is not taken for a
        // placeholder.
        RegErrore(0, 0, 0, QStringLiteral("LoadFileIcona: set %1 slot %2, file \"%3\": %4, built-in picture shown")
                               .arg(insieme).arg(slot).arg(nome, motivo));
        nome.clear();
        loaddefaulticona(insieme, lista, slot);
        return;
    }
    (*vive)[slot] = QPixmap::fromImage(immagine);
}

void CatalogoIcone::LoadIcons(Recordset& rs, int16_t insieme, ListaIcone& lista, int16_t massimo) {
    Passi p(QStringLiteral("errore LoadIcons"));
    p.passo([&] { clearicons(insieme, lista, massimo); });
    // Every slot gets its built-in picture before any row is read, so slots without a row, or with
    // a Null file, need no handling later.
    for (int16_t i = 0; i <= massimo; ++i) p.passo([&] { loaddefaulticona(insieme, lista, i); });
    if (!rs.aperto() || rs.RecordCount() == 0) return;

    // Marks the slots already taken, so that a later row for the same slot cannot replace the
    // first one.
    std::vector<bool> letto(size_t(massimo) + 1, false);
    const Campi criterio{{CampoTipo, insieme}};
    for (bool trovato = rs.FindFirst(criterio); trovato; trovato = rs.FindNext(criterio)) {
        p.passo([&] {
            // Null is slot 0; a value that is no 16-bit number, like a slot outside the set, is skipped.
            int32_t slot = 0;
            if (!rs.valore(CampoId).isNull()) {
                // The value is read with two different fallbacks: a usable number comes back the
                // same both times, an unusable one gives -1 and then -2 and the row is left. A
                // stored -1 passes here and is stopped by the range test below.
                slot = rs.lungo(CampoId, -1);
                if (slot != rs.lungo(CampoId, -2)) return;
            }
            if (slot < 0 || slot > massimo || letto[size_t(slot)]) return;
            // Marked before the fields are read, so a first row with a Null or unreadable file
            // still shuts out later rows of its slot.
            letto[size_t(slot)] = true;
            Icona& icona = lista[slot];
            if (!rs.valore(CampoFile).isNull()) {
                icona.FileIcone = Letto(rs, CampoFile);
                LoadFileIcona(insieme, lista, int16_t(slot));
            }
            if (!rs.valore(CampoDescrizione).isNull()) icona.Descrizione = Letto(rs, CampoDescrizione);
        });
    }
}

Esito CatalogoIcone::LoadIcone() {
    Passi p(QStringLiteral("errore LoadIcone"));
    // Static, so the schema is built once and the pointer given to the database stays valid after
    // this call.
    static const Schema s = schema();
    Database db;
    Recordset rs;
    p.passo([&] { return db.apri(TrovaFile(PercorsoDb(), NomeFile), Durata::CartellaDati, &s); });
    // The rowid order fixes which of several rows for one slot is the first that LoadIcons meets.
    if (db.aperto())
        p.passo([&] { return rs.apriSnapshot(db, QStringLiteral("SELECT * FROM icone ORDER BY rowid")); });
    if (rs.aperto() && rs.RecordCount() > 0) rs.MoveFirst();
    // Runs even when the file or table could not be opened: LoadIcons then gets a closed recordset
    // and leaves the built-in pictures.
    for (int16_t insieme : OrdineCaricamento) p.passo([&] { LoadIcons(rs, insieme, *Lista(insieme), GetMaxIcona(insieme)); });
    rs.chiudi();
    db.chiudi();
    return p.ultimo();
}

void CatalogoIcone::SetIconeDaForm(const FormIcone& finestra, ListaIcone& lista, int16_t insieme) {
    const int16_t massimo = GetMaxIcona(insieme);
    for (int16_t i = 0; i <= massimo && i < lista.size(); ++i) {
        lista[i].FileIcone = finestra.FileImgSensore(i).trimmed();
        lista[i].Descrizione = finestra.Descrizione(i).trimmed();
        // Needs the new file name in place. When the file cannot be loaded the name is emptied
        // here, so a following saveicone stores blanks for it.
        LoadFileIcona(insieme, lista, i);
    }
}

Esito CatalogoIcone::SaveIcons(Recordset& rs, int16_t insieme, const ListaIcone& lista, int16_t massimo) {
    Passi p(QStringLiteral("errore SaveIcons"));
    for (int16_t i = 0; i <= massimo; ++i) {
        const bool scritto = p.passo([&] {
            if (i >= lista.size()) return Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("no slot %1").arg(i));
            Esito e = rs.FindFirst({{CampoTipo, insieme}, {CampoId, i}}) ? rs.Edit() : rs.AddNew();
            const Icona& icona = lista[i];
            const std::pair<const QString&, QVariant> valori[] = {
                {CampoTipo, insieme},
                {CampoId, i},
                {CampoFile, icona.FileIcone.isEmpty() ? Vuoto : icona.FileIcone},
                {CampoDescrizione, icona.Descrizione.isEmpty() ? Vuoto : icona.Descrizione},
            };
            // After the first failure the remaining fields are skipped, and so is the update
            // below.
            for (const auto& [campo, valore] : valori)
                if (e.ok()) e = rs.imposta(campo, valore);
            if (e.ok() && !UpdateRecordset(rs))
                e = Esito::errore(codici::RecordBloccato, QStringLiteral("slot %1 of set %2 not stored").arg(i).arg(insieme));
            // Drops the pending edit or new row, so a half-filled record is not left open in the
            // recordset.
            if (!e.ok()) rs.CancelUpdate();
            return e;
        });
        // The caller's transaction takes back what was written: the other slots need not be tried.
        if (!scritto) break;
    }
    return p.ultimo();
}

Esito CatalogoIcone::saveicone(int16_t insieme) {
    Passi p(QStringLiteral("error saveicone"));
    static const Schema s = schema();
    const ListaIcone* lista = Lista(insieme);
    // Checked before the database is opened, because GetMaxIcona would give an unknown set a slot
    // 0 to write.
    if (!lista) {
        p.errore(Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("no icon set %1").arg(insieme)));
        return p.ultimo();
    }
    Database db;
    Recordset rs;
    bool scritto = p.passo([&] { return db.apri(TrovaFile(PercorsoDb(), NomeFile), Durata::CartellaDati, &s); }) &&
                   p.passo([&] { return db.iniziaTransazione(); });
    if (scritto) {
        // The steps are chained so that the first failure skips the rest, the commit included.
        // From here on the transaction ends either in the commit or in the rollback below.
        scritto = p.passo([&] { return rs.apriDynaset(db, Tabella); }) &&
                  p.passo([&] { return SaveIcons(rs, insieme, *lista, GetMaxIcona(insieme)); }) &&
                  p.passo([&] { return db.confermaTransazione(); });
        if (!scritto) db.annullaTransazione();
    }
    rs.chiudi();
    db.chiudi();
    // Not tied to the success of the save: the reception window follows the live pictures in
    // memory, not the stored rows.
    if (insieme == insiemi::Mappa) p.passo([&] { SetIconeRicezione(); });
    return p.ultimo();
}

void CatalogoIcone::seticona(QLabel& immagine, int16_t slot, int16_t insieme) const {
    Passi p(QStringLiteral("error seticona"));
    // A slot beyond the set is ignored quietly, whereas an array not yet sized counts as a failed
    // step. Slot 0 of an unknown set passes here and is caught by the nullptr test.
    if (slot < 0 || slot > GetMaxIcona(insieme)) return;
    p.passo([&] {
        const QVector<QPixmap>* vive = Vive(insieme);
        if (!vive || slot >= vive->size()) return false;
        immagine.setPixmap((*vive)[slot]);
        return true;
    });
}

void CatalogoIcone::SetIconeRicezione() {
    // No links, no callback and no window yet all end the same way, with nothing to refresh.
    FrmRicezione* f = c_ && c_->ricezione ? c_->ricezione() : nullptr;
    if (!f) return;
    for (int16_t i = 0; i <= GetMaxIcona(insiemi::Mappa); ++i)
        if (QLabel* img = f->Img(i)) seticona(*img, i, insiemi::Mappa);
}

Esito CatalogoIcone::LoadCfgDimIcone() {
    // Reset first, so that a failed read leaves size 0 and not the previous one.
    DimIcone = 0;
    Passi p(QStringLiteral("error LoadCfgDimIcone"));
    QString o;
    if (!c_) p.errore(Esito::errore(codici::DatabaseNonAperto, QStringLiteral("no configuration")));
    else p.passo([&] { return c_->cfg.LeggiOptions(o); });
    // The position counts from 1, hence index 12. A text of 13 characters ending in 2 gives size
    // 2; one of 12 characters leaves 0.
    if (o.size() >= PosizioneDimIcone) DimIcone = int16_t(Val(QString(o[PosizioneDimIcone - 1])));
    return p.ultimo();
}

Esito CatalogoIcone::SaveCfgDimIcone() {
    Passi p(QStringLiteral("error SaveCfgDimIcone"));
    // One digit: a size that is none is refused, never cut.
    if (DimIcone < 0 || DimIcone > 9)
        p.errore(Esito::errore(codici::ImpostazioniNonValide, QStringLiteral("icon size %1 is not one digit").arg(DimIcone)));
    else if (!c_)
        p.errore(Esito::errore(codici::DatabaseNonAperto, QStringLiteral("no configuration")));
    else
        p.passo([&] {
            // The range test above guarantees a single character; 10 would give two and no longer
            // fit the one position.
            return c_->cfg.ScriviOptions(PosizioneDimIcone, QString::number(DimIcone), Configurazione::SenzaRiga::NonScrive);
        });
    return p.ultimo();
}

QString CatalogoIcone::TestoStato(int16_t insieme, int16_t slot) {
    static constexpr int16_t testi[] = {184, 188, 186, 183, 187, 176, 190, 192, 427, 204, 516, 536, 429};
    const Testi& t = Testi::istanza();
    if (insieme == insiemi::Relay) return slot == 0 ? t.Testo(364) : slot == 1 ? t.Testo(365) : QStringLiteral("???");
    // The table is indexed by slot, so slot 8 gives text 427, and this bound has to change with
    // the table's length. Slot 13 is apart because its text depends on the set.
    if (slot >= 0 && slot <= 12) return t.Testo(testi[slot]);
    if (slot == 13) return t.Testo(insieme == insiemi::Pannello ? 520 : 428);
    return QStringLiteral("???");
}

void CatalogoIcone::MostraDescrIcona(QLabel& etichetta, int16_t indice, int top, int left, int dimensione,
                                     int16_t tipo) {
    if (tipo != DescrizioneStato) {
        // The other kinds name their window's own captions and areas (the overload below).
        RegErrore(0, 0, 0, QStringLiteral("MostraDescrIcona: kind %1 has no caption here").arg(tipo));
        return;
    }
    const QSize area = c_ ? QSize(c_->schermo.LarghezzaSchermo, c_->schermo.AltezzaSchermo)
                          : QSize(Schermo::LarghezzaProgetto, Schermo::AltezzaProgetto);
    MostraDescrIcona(etichetta, indice, top, left, dimensione, TestoStato(insiemi::Mappa, indice), area);
}

void CatalogoIcone::MostraDescrIcona(QLabel& etichetta, int16_t indice, int top, int left, int dimensione,
                                     const QString& testo, QSize area) {
    // Repeated calls for the icon already described return at once. The visibility test is needed
    // because the index outlives a hidden label, and because it starts at 0, which would otherwise
    // suppress the first tooltip of icon 0.
    if (indice == UltimaIconaDescritta && etichetta.isVisible()) return;
    etichetta.setText(testo);
    etichetta.adjustSize();
    // Measured only after adjustSize has fitted the label to the new text. The placement is worked
    // out in twips, so the pixel size is converted here and the result converted back, each axis
    // on its own.
    const QSize lato(Schermo::TwipsDaPixel(etichetta.width(), etichetta, true),
                     Schermo::TwipsDaPixel(etichetta.height(), etichetta, false));
    const QPoint p = PosizioneDescrIcona(top, left, dimensione, lato, area);
    etichetta.move(Schermo::PixelDaTwips(p.x(), etichetta, true), Schermo::PixelDaTwips(p.y(), etichetta, false));
    etichetta.show();
    etichetta.raise();
    UltimaIconaDescritta = indice;
}

QPixmap CatalogoIcone::iGenerale(int16_t n) const {
    // The size test covers calls made before InitIcone, which get a null pixmap.
    if (n < 0 || n > GetMaxIcona(insiemi::Mappa) || n >= icons.iGenerale.size()) return {};
    return icons.iGenerale[n];
}

QString CatalogoIcone::NomeTipoSensore(int16_t tipo) const {
    return tipo >= 0 && tipo < ListaIconeSensori.size() ? ListaIconeSensori[tipo].Descrizione : QString();
}

QString CatalogoIcone::FileTipoSensore(int16_t tipo) const {
    return tipo >= 0 && tipo < ListaIconeSensori.size() ? ListaIconeSensori[tipo].FileIcone : QString();
}

namespace {

// The sensor-type window's names and files as an icon settings window shows them.
class FormTipiSensori : public FormIcone {
public:
    explicit FormTipiSensori(const ElencoTipiSensore& tipi) : tipi_(tipi) {}
    QString FileImgSensore(int16_t i) const override { return voce(i).FileIcone; }
    QString Descrizione(int16_t i) const override { return voce(i).Descrizione; }

private:
    // SetIconeDaForm asks for all 21 slots, so a shorter list answers the rest with a default
    // TipoSensore: with 5 types, slots 5 to 20 take that. Returned by value, since the default is
    // a temporary.
    TipoSensore voce(int16_t i) const { return i >= 0 && size_t(i) < tipi_.size() ? tipi_[size_t(i)] : TipoSensore{}; }
    // Only a reference, so the list must live as long as this object; RegistraTipiSensori uses it
    // as a temporary within one call.
    const ElencoTipiSensore& tipi_;
};

} // namespace

Esito CatalogoIcone::RegistraTipiSensori(const ElencoTipiSensore& tipi) {
    // Names and pictures are both copied before SetIconeDaForm overwrites them. saveicone rolls
    // back only the database, so these copies are what undoes the change in memory. Qt's
    // containers share their data, which keeps the copies cheap until the set is modified.
    const ListaIcone lista = ListaIconeSensori;
    const QVector<QPixmap> vive = icons.iSensori;
    SetIconeDaForm(FormTipiSensori(tipi), ListaIconeSensori, insiemi::Sensori);
    Esito e = saveicone(insiemi::Sensori);
    if (!e.ok()) {
        // Nothing was stored: what is shown stays what is stored.
        ListaIconeSensori = lista;
        icons.iSensori = vive;
    }
    return e;
}

} // namespace korb
