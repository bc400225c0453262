/*
 * Assembles text placed by column into whole lines and sends them to a text file or a system
 * printer. Each numbered printer has a state with its open job and the line being built. Apri
 * creates the job from the printer's destination setting, Riga pads and completes lines, and
 * Chiudi sends what is left and ends the job. Riga prints nothing unless Apri has succeeded first.
 * Failures go to Log, and repeated ones are held back by flags in the state.
 */
#include "platform/Stampa.h"

#include "platform/Database.h"
#include "platform/FrmImpostaStampanti.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace korb {

// Where the lines of one job go.
class LavoroStampa {
public:
    virtual ~LavoroStampa() = default;
    virtual Esito apri() = 0;
    virtual void scrivi(const QString& riga) = 0;   // one printed line; "\f" alone ends the page
    virtual Esito chiudi() = 0;
};

namespace {

constexpr int Colonne = 80;
const QString FineRiga = QStringLiteral("\n");
const QString FinePagina = QString(QChar(12));

struct Uscita {
    enum class Tipo { Nessuna, File, Sistema, NonValida };
    Tipo tipo = Tipo::Nessuna;
    QString valore;   // file path or printer name
};

// The prefix decides the kind, in any letter case: "file: out.txt" gives File with "out.txt".
// Empty text means no printer, while a prefix with nothing after it, or text with no known prefix,
// is NonValida.
Uscita leggiUscita(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty()) return {};
    const auto dopo = [&](const QString& prefisso) { return t.mid(prefisso.size()).trimmed(); };
    if (t.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString p = dopo(QStringLiteral("file:"));
        return {p.isEmpty() ? Uscita::Tipo::NonValida : Uscita::Tipo::File, p};
    }
    if (t.startsWith(QLatin1String("printer:"), Qt::CaseInsensitive)) {
        const QString p = dopo(QStringLiteral("printer:"));
        return {p.isEmpty() ? Uscita::Tipo::NonValida : Uscita::Tipo::Sistema, p};
    }
    return {Uscita::Tipo::NonValida, t};
}

// cfg.MDB of the configuration folder, found as the databases are; empty when there is none.
QString trovaCfg(const QString& cartella) {
    if (cartella.isEmpty()) return {};
    const QString p = TrovaFile(cartella, QStringLiteral("cfg.MDB"));
    return QFileInfo(p).isFile() ? p : QString();
}

// For a file that does not exist yet the folder is tested instead, so asking about availability
// creates no file.
bool fileScrivibile(const QString& percorso) {
    const QFileInfo fi(percorso);
    if (fi.exists()) return fi.isFile() && fi.isWritable();
    const QFileInfo cartella(fi.absolutePath());
    return cartella.isDir() && cartella.isWritable();
}

bool stampanteInstallata(const QString& nome) { return !QPrinterInfo::printerInfo(nome).isNull(); }

// Text appended to a file, one printed line per line.
class LavoroFile : public LavoroStampa {
public:
    explicit LavoroFile(QString percorso) : file_(std::move(percorso)) {}

    Esito apri() override {
        // Append keeps the output of earlier jobs in the same file.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append))
            return Esito::errore(codici::ErroreStampante, file_.errorString());
        return {};
    }
    void scrivi(const QString& riga) override { file_.write((riga + FineRiga).toUtf8()); }
    Esito chiudi() override {
        const bool scritto = file_.flush() && file_.error() == QFileDevice::NoError;
        // Read before close(), which resets the device's error state.
        const QString motivo = file_.errorString();
        file_.close();
        return scritto ? Esito{} : Esito::errore(codici::ErroreStampante, motivo);
    }

private:
    QFile file_;
};

// A system printer: lines in a fixed-pitch font sized for 80 columns across the page.
class LavoroSistema : public LavoroStampa {
public:
    explicit LavoroSistema(QString nome) : nome_(std::move(nome)) {}

    Esito apri() override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(nome_);
        if (info.isNull()) return Esito::errore(codici::ErroreStampante, QStringLiteral("printer not found: ") + nome_);
        stampante_ = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        stampante_->setDocName(QStringLiteral("K-orb"));
        if (!pittore_.begin(stampante_.get()))
            return Esito::errore(codici::ErroreStampante, QStringLiteral("printer cannot start a job: ") + nome_);

        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(10);
        const QRectF pagina = stampante_->pageLayout().paintRectPixels(stampante_->resolution());
        const qreal larghezza = QFontMetricsF(font, stampante_.get()).horizontalAdvance(QString(Colonne, QLatin1Char('M')));
        // Scales the font so that 80 characters fill the printable width. If 80 letters measure
        // 4000 pixels at 10 points and the page is 4800 wide, the size becomes 12. Both widths are
        // in the printer's own pixels.
        if (larghezza > 0) font.setPointSizeF(10 * pagina.width() / larghezza);
        pittore_.setFont(font);
        const QFontMetricsF m(font, stampante_.get());
        altezzaRiga_ = m.lineSpacing();
        ascesa_ = m.ascent();
        // At least one line per page, even if the font is taller than the printable area.
        righePerPagina_ = std::max(1, int(pagina.height() / altezzaRiga_));
        return {};
    }

    void scrivi(const QString& riga) override {
        if (riga == FinePagina) {
            // The new page starts with the next line, so a job ending on a form feed
            // prints no empty page.
            if (righeScritte_ > 0) paginaInAttesa_ = true;
            return;
        }
        QString pulita = riga;
        // Control characters, including a form feed inside a line, are replaced one for one, so
        // the columns after them do not shift.
        for (QChar& c : pulita)
            if (c.unicode() < 32) c = QLatin1Char(' ');
        // A line longer than the page goes on on the next printed line.
        do {
            // The body runs at least once, so an empty line still takes its place on the page. A
            // line of 170 characters prints as 80, 80 and 10.
            disegna(pulita.left(Colonne));
            pulita.remove(0, Colonne);
        } while (!pulita.isEmpty());
    }

    Esito chiudi() override {
        if (!pittore_.end()) return Esito::errore(codici::ErroreStampante, QStringLiteral("printer job failed: ") + nome_);
        return {};
    }

private:
    void disegna(const QString& testo) {
        // The page changes only when there is a line to draw on it, so several form feeds in a row
        // give a single new page.
        if (paginaInAttesa_ || righeScritte_ >= righePerPagina_) {
            stampante_->newPage();
            righeScritte_ = 0;
            paginaInAttesa_ = false;
        }
        // drawText places the baseline at y, so the ascent is added to keep the first line inside
        // the page.
        pittore_.drawText(QPointF(0, righeScritte_ * altezzaRiga_ + ascesa_), testo);
        ++righeScritte_;
    }

    QString nome_;
    std::unique_ptr<QPrinter> stampante_;
    // Declared after `stampante_` so that it is destroyed first: a painter must not outlive the
    // device it paints on.
    QPainter pittore_;
    qreal altezzaRiga_ = 1;
    qreal ascesa_ = 0;
    int righePerPagina_ = 1;
    int righeScritte_ = 0;
    bool paginaInAttesa_ = false;
};

} // namespace

Stampa& Stampa::istanza() {
    static Stampa stampa;
    return stampa;
}

Stampa::Stampa() = default;

Stampa::~Stampa() {
    // The window refers to this object; after the application is gone it is left alone.
    if (finestra_ && QCoreApplication::instance()) delete finestra_.data();
}

void Stampa::Init(const QString& PercorsoConfig) {
    percorsoConfig_ = PercorsoConfig;
    // A data folder that is already set is kept, so a second Init with another path does not move
    // it.
    if (cartellaDati_.isEmpty()) cartellaDati_ = PercorsoConfig;
    fileCfg_ = trovaCfg(PercorsoConfig);
    Impostazioni imp;
    if (!fileCfg_.isEmpty())
        if (const Esito e = imp.carica(fileCfg_); !e)
            Log::istanza().Scrivi(0, 0, e.numero, QStringLiteral("Stampa.Init: ") + e.descrizione);
    // Applied even when cfg.MDB is absent or could not be loaded, so settings from an earlier Init
    // do not linger.
    ImpostaImpostazioni(imp);
}

void Stampa::ImpostaImpostazioni(const Impostazioni& impostazioni) {
    impostazioni_ = impostazioni;
    // A printer that is still unavailable under the new settings is reported again. Jobs already
    // open keep their old destination.
    for (Stato& s : stati_) s.segnalata = false;
}

// Printers are numbered from 1 and the array from 0; a number out of range gives null, which
// callers must check.
Stampa::Stato* Stampa::stato(int16_t n) {
    return n >= 1 && n <= NumStampanti ? &stati_[size_t(n - 1)] : nullptr;
}

QString Stampa::Destinazione(int16_t n) const {
    return n >= 1 && n <= NumStampanti ? impostazioni_.Stampante(n) : QString();
}

// Checks the destination and builds the job without opening it, so it also serves as an
// availability test. Null covers no destination, an invalid one and one that cannot be used now.
std::unique_ptr<LavoroStampa> Stampa::creaLavoro(int16_t n) const {
    const Uscita d = leggiUscita(Destinazione(n));
    switch (d.tipo) {
    case Uscita::Tipo::File: {
        // A relative path is taken from the data folder and an absolute one is used as it is.
        // Backslashes become slashes first, so "out\a.txt" names a.txt in the folder out.
        const QString p = QDir(cartellaDati_).filePath(QString(d.valore).replace(QLatin1Char('\\'), QLatin1Char('/')));
        if (!fileScrivibile(p)) return nullptr;
        return std::make_unique<LavoroFile>(p);
    }
    case Uscita::Tipo::Sistema:
        if (!stampanteInstallata(d.valore)) return nullptr;
        return std::make_unique<LavoroSistema>(d.valore);
    default:
        return nullptr;
    }
}

int16_t Stampa::Disponibile(int16_t n) const { return creaLavoro(n) ? -1 : 0; }

// One entry per outage: the flag stays set until the printer is found ready or its settings
// change.
void Stampa::segnala(Stato& s, int16_t n) {
    if (s.segnalata) return;
    s.segnalata = true;
    Log::istanza().Scrivi(0, 22, n, QStringLiteral("Stampa"));
}

void Stampa::Apri(int16_t n, int16_t& pronta) {
    pronta = 0;
    // -1 only asks whether printer 1 is ready; no job is opened, so Riga still needs an Apri with
    // the printer's number.
    if (n == -1) {
        Stato& s = stati_[0];
        if (s.lavoro || creaLavoro(1)) {
            s.segnalata = false;
            pronta = -1;
        } else {
            segnala(s, 1);
        }
        return;
    }
    Stato* s = stato(n);
    if (!s) {
        // A number out of range has no state to hold a flag, so every such call is logged.
        Log::istanza().Scrivi(0, 22, n, QStringLiteral("Stampa"));
        return;
    }
    // Opening an open printer succeeds and continues the same job, with its partly built line
    // untouched.
    if (s->lavoro) {
        pronta = -1;
        return;
    }
    std::unique_ptr<LavoroStampa> lavoro = creaLavoro(n);
    if (!lavoro || !lavoro->apri()) {
        segnala(*s, n);
        return;
    }
    // The state takes the job only once it has opened, so a non-null `lavoro` means that lines can
    // be written.
    s->lavoro = std::move(lavoro);
    s->riga.clear();
    s->segnalata = false;
    s->rigaSenzaLavoro = false;
    pronta = -1;
}

// Needs an open job; the callers check that first.
void Stampa::emetti(Stato& s) {
    s.lavoro->scrivi(s.riga);
    s.riga.clear();
}

void Stampa::Riga(int16_t n, int16_t colonna, const QString& testo, int16_t fineRiga) {
    Stato* s = stato(n);
    if (!s || !s->lavoro) {
        // Without a job the text is dropped and logged once; the next successful Apri clears the
        // flag.
        if (s && s->rigaSenzaLavoro) return;
        if (s) s->rigaSenzaLavoro = true;
        Log::istanza().Scrivi(0, 22, n, QStringLiteral("Stampa.Riga"));
        return;
    }
    if (colonna >= 1) {
        // Columns count from 1. With 3 characters held, column 10 adds 6 spaces and the text
        // starts at the tenth place. With 12 held, that place is taken, so the line is sent and a
        // new one starts with 9 spaces. A column below 1 just appends.
        if (s->riga.size() > colonna - 1) emetti(*s);
        s->riga += QString(colonna - 1 - s->riga.size(), QLatin1Char(' '));
    }
    s->riga += testo;
    if (fineRiga != 0) emetti(*s);
}

void Stampa::Chiudi(int16_t n) {
    Stato* s = stato(n);
    if (!s || !s->lavoro) return;
    // Text still waiting for its line end is sent now, or it would be lost with the job.
    if (!s->riga.isEmpty()) emetti(*s);
    const Esito e = s->lavoro->chiudi();
    // The job is released even if closing failed, so the next Apri starts a new one.
    s->lavoro.reset();
    if (!e) Log::istanza().Scrivi(0, 22, n, QStringLiteral("Stampa"));
}

Esito Stampa::CambiaDestinazione(int16_t n, const QString& destinazione) {
    Stato* s = stato(n);
    if (!s) return Esito::errore(codici::ErroreStampante, QStringLiteral("no printer %1").arg(n));
    const QString chiave = QStringLiteral("Stampante%1").arg(n);
    // The change is made in memory before saving, so it holds for this run even when an error is
    // returned. The text is not checked here; an unusable destination shows up at the next Apri or
    // Disponibile.
    impostazioni_.imposta(chiave, destinazione.trimmed());
    s->segnalata = false;
    if (fileCfg_.isEmpty())
        return Esito::errore(codici::FileNonTrovato, QStringLiteral("cfg.MDB not found: the change holds until the program ends"));
    return impostazioni_.salva(fileCfg_, chiave, destinazione.trimmed());
}

FrmImpostaStampanti* Stampa::ImpostaStampanti(int16_t diritto, const std::function<void(QWidget&)>& prepara) {
    if (!finestra_) {
        finestra_ = new FrmImpostaStampanti(*this);
        finestra_->setAttribute(Qt::WA_DeleteOnClose);
        // `prepara` runs only when the window is created, whereas Prepara applies the caller's
        // right on every call, including to a window already open.
        if (prepara) prepara(*finestra_);
    }
    finestra_->Prepara(diritto != 0);
    finestra_->show();
    finestra_->raise();
    finestra_->activateWindow();
    return finestra_;
}

} // namespace korb
