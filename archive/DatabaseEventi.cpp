#include "archive/DatabaseEventi.h"

#include "base/RegErrore.h"
#include "base/UpdateRecordset.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

namespace korb {

namespace {

// The columns of the events table, quoted, in the order of its schema.
QString ColonneEventi() {
    const Schema s = DatabaseEventi::schema();
    QStringList c;
    for (const SchemaCampo& f : s.tabelle.front().campi) c << NomeSql(f.nome);
    return c.join(QStringLiteral(", "));
}

// A rename inside `cartella` survives a power cut once the folder is flushed.
void scriviCartellaSuDisco(const QString& cartella) {
    const QByteArray c = QFile::encodeName(cartella);
    if (const int fd = ::open(c.constData(), O_RDONLY | O_DIRECTORY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void rimuoviFile(const QString& file) {
    for (const char* suffisso : {"", "-journal"}) QFile::remove(file + QLatin1String(suffisso));
}

// A recovery file that is not a database is moved out of the way under a name of its own,
// so that whatever it holds stays for a person to look at and a new one can be written.
void mettiDaParte(const QString& file, const Esito& e) {
    QString altro = file + QStringLiteral(".danneggiato");
    for (int n = 2; QFileInfo::exists(altro); ++n) altro = file + QStringLiteral(".danneggiato%1").arg(n);
    const bool spostato = QFile::rename(file, altro);
    RegErrore(0, 0, e.numero, QStringLiteral("error recupero eventi: %1 is damaged (%2), %3")
                                  .arg(file, e.descrizione, spostato ? QStringLiteral("kept as ") + altro
                                                                     : QStringLiteral("left in place")));
}

// The fields of a row, for the log entry of a row that is lost.
QString TestoRiga(const Campi& campi) {
    QStringList t;
    for (const auto& [nome, valore] : campi) t << nome + QLatin1Char('=') + valore.toString();
    return t.join(QLatin1Char(' '));
}

// Appends `righe` to the events table of the open `db`, all or none.
Esito aggiungiRighe(Database& db, const std::deque<RigaInAttesa>& righe) {
    Recordset rs;
    Esito e = rs.apriSoloAggiunta(db, DatabaseEventi::Tabella);
    if (e.ok()) e = db.iniziaTransazione();
    if (!e.ok()) return e;
    for (const RigaInAttesa& r : righe) {
        if (e.ok()) e = rs.AddNew();
        for (const auto& [campo, valore] : r.campi)
            if (e.ok()) e = rs.imposta(campo, valore);
        if (e.ok()) e = rs.Update();
    }
    if (e.ok()) e = db.confermaTransazione();
    if (!e.ok()) {
        rs.CancelUpdate();
        db.annullaTransazione();
    }
    return e;
}

} // namespace

Schema DatabaseEventi::schema() {
    return Schema{{SchemaTabella{Tabella,
                                 {
                                     {QStringLiteral("CodPeriferica"), TipoCampo::Intero},
                                     {QStringLiteral("ServId"), TipoCampo::Intero},
                                     {QStringLiteral("NumSettore"), TipoCampo::Intero},
                                     {QStringLiteral("TipoEvento"), TipoCampo::Intero},
                                     {QStringLiteral("NumZona"), TipoCampo::Intero},
                                     {QStringLiteral("oraEvento"), TipoCampo::Testo},
                                     {QStringLiteral("dataEvento"), TipoCampo::Data},
                                     {QStringLiteral("stato"), TipoCampo::Intero},
                                     {QStringLiteral("EvAck"), TipoCampo::Intero},
                                     {QStringLiteral("OperatoreEvento"), TipoCampo::Testo},
                                     {QStringLiteral("Jolly"), TipoCampo::Intero},
                                 },
                                 {}}}};
}

DatabaseEventi::DatabaseEventi(QString PercorsoDb, int16_t tipoWKS, int16_t IdWKS)
    : PercorsoDb_(std::move(PercorsoDb)),
      tipoWKS_(tipoWKS),
      IdWKS_(IdWKS),
      attesa_(
          QStringLiteral("eventi"), [this](const RigaInAttesa& r) { return scriviRiga(r); },
          [this](const std::deque<RigaInAttesa>& r) { return scriviLotto(r); }),
      // Each attempt already waits AttesaBloccoMs for the lock; nothing is added between them.
      attesaTentativo_([](int) {}) {}

QString DatabaseEventi::percorso() const { return QDir(PercorsoDb_).filePath(NomeFile); }

QString DatabaseEventi::fileRecupero() const {
    return QDir(PercorsoDb_).filePath(QStringLiteral("ekorb-recupero-%1.mdb").arg(int(IdWKS_), 4, 10, QLatin1Char('0')));
}

Esito DatabaseEventi::InitDbEventi() {
    if (!apreAdOgniScrittura()) {
        // Another workstation sharing the folder may be committing a row at this very moment.
        QElapsedTimer t;
        t.start();
        Esito e;
        for (int tentativo = 1;; ++tentativo) {
            e = apri(true);
            if (e.ok() || e.numero != codici::RecordBloccato || t.elapsed() >= limiteApertura_) break;
            if (attesaApertura_) attesaApertura_(tentativo);
            else QThread::msleep(PausaAperturaMs);
        }
        if (!e.ok()) return e;
    }
    RecuperaRighe();
    return {};
}

Esito DatabaseEventi::ApriDbEventi() { return apri(false); }

Esito DatabaseEventi::apri(bool provaScrittura) {
    ChiudiDbEventi();
    const Schema s = schema();
    if (Esito e = db_.apri(percorso(), Durata::CartellaDati, &s, AttesaBloccoMs); !e.ok()) return e;
    // SQLite opens a file that another program holds locked without complaint: a write
    // transaction that is begun and rolled back tells. Taking the lock writes nothing yet, so
    // at start a page is written in it too (the header's user version, set to what it holds):
    // that needs the journal beside the file, which a read-only file or folder or a full disk
    // refuses. The rollback leaves the file as it was.
    Esito prova = db_.iniziaTransazione();
    if (prova.ok() && provaScrittura) {
        Recordset versione;
        prova = versione.apriSnapshot(db_, QStringLiteral("PRAGMA user_version"));
        const int32_t v = prova.ok() && !versione.Eof() ? versione.lungo(QStringLiteral("user_version")) : 0;
        versione.chiudi();
        // A pragma takes no bound parameter; the value is a number read from the file.
        if (prova.ok()) prova = db_.esegui(QStringLiteral("PRAGMA user_version = %1").arg(v));
        if (!prova.ok() && prova.numero != codici::RecordBloccato)
            prova.descrizione = QStringLiteral("%1 cannot be written: %2").arg(percorso(), prova.descrizione);
    }
    if (prova.ok()) prova = db_.annullaTransazione();
    if (!prova.ok()) {
        db_.annullaTransazione();
        db_.chiudi();
        return prova;
    }
    if (Esito e = DbEventi_.apriSoloAggiunta(db_, Tabella); !e.ok()) {
        db_.chiudi();
        return e;
    }
    return {};
}

void DatabaseEventi::ChiudiDbEventi() {
    DbEventi_.chiudi();
    db_.chiudi();
}

bool DatabaseEventi::apriPerScrittura() {
    // Roles 2 and 3 open the file for each write; the others reopen it once after an archive
    // job or a lost file. A failure leaves the rows waiting.
    if (apreAdOgniScrittura() || !aperto()) return ApriDbEventi().ok();
    return true;
}

bool DatabaseEventi::aggiungi(const RigaInAttesa& riga) {
    bool scritto = DbEventi_.AddNew().ok();
    for (const auto& [campo, valore] : riga.campi)
        if (scritto) scritto = DbEventi_.imposta(campo, valore).ok();
    return scritto;
}

bool DatabaseEventi::scriviRiga(const RigaInAttesa& riga) {
    if (!apriPerScrittura()) return false;
    bool scritto = aggiungi(riga);
    if (scritto) scritto = UpdateRecordset(DbEventi_, attesaTentativo_);
    if (!scritto) DbEventi_.CancelUpdate();
    if (apreAdOgniScrittura()) ChiudiDbEventi();
    return scritto;
}

// One attempt: the write lock is taken at once or not at all (BEGIN IMMEDIATE, waiting at most
// AttesaBloccoMs), and the rows go in one transaction, so one flush stores them all.
int DatabaseEventi::scriviLotto(const std::deque<RigaInAttesa>& righe) {
    if (!apriPerScrittura()) return 0;
    const int quante = std::min<int>(int(righe.size()), MaxRigheLotto);
    bool scritto = db_.iniziaTransazione().ok();
    if (scritto) {
        for (int i = 0; i < quante && scritto; ++i) {
            scritto = aggiungi(righe[size_t(i)]);
            if (scritto) scritto = DbEventi_.Update().ok();
        }
        if (scritto) scritto = db_.confermaTransazione().ok();
        if (!scritto) {
            DbEventi_.CancelUpdate();
            db_.annullaTransazione();
        }
    }
    if (apreAdOgniScrittura()) ChiudiDbEventi();
    return scritto ? quante : 0;
}

bool DatabaseEventi::RegistraRiga(const RigaEvento& riga) {
    // The rows of the recovery file are older than any new row: none goes before them.
    if (recuperoInSospeso_) {
        attesa_.accoda(RigaInAttesa{Tabella, riga.campi()});
        return false;
    }
    return attesa_.scrivi(RigaInAttesa{Tabella, riga.campi()});
}

bool DatabaseEventi::RiprovaRighe() {
    if (recuperoInSospeso_ && !RecuperaRighe()) return false;
    return attesa_.riprova();
}

bool DatabaseEventi::RecuperaRighe() {
    const QString file = fileRecupero();
    recuperoInSospeso_ = false;
    if (!QFileInfo::exists(file)) return true;
    int righe = 0;
    {
        // A file left without its table by an interrupted write gets it here, empty.
        const Schema s = schema();
        Database recupero;
        Esito e = recupero.apri(file, Durata::CartellaDati, &s, AttesaBloccoMs);
        Recordset n;
        if (e.ok()) e = n.apriSnapshot(recupero, QStringLiteral("SELECT count(*) AS n FROM %1").arg(NomeSql(Tabella)));
        if (e.numero == codici::DatabaseNonValido) {
            mettiDaParte(file, e);
            return true;
        }
        if (!e.ok()) {
            RegErrore(0, 0, e.numero, QStringLiteral("error recupero eventi: %1: %2").arg(file, e.descrizione));
            return true;
        }
        righe = n.lungo(QStringLiteral("n"));
    }
    const Esito e = righe > 0 ? trasferisciRecupero(file) : Esito{};
    if (e.ok()) {
        rimuoviFile(file);
        if (righe > 0) RegErrore(0, 0, righe, QStringLiteral("righe recuperate eventi: ") + file);
        return true;
    }
    if (e.numero == codici::RecordBloccato) {
        recuperoInSospeso_ = true;   // the file is held: tried again on the next retry, before any row
        return false;
    }
    // Anything else is logged and the file kept for the next start; the new rows are not
    // held back behind it for the whole run.
    RegErrore(0, 0, e.numero, QStringLiteral("error recupero eventi: %1: %2").arg(file, e.descrizione));
    return true;
}

// The rows go over in one transaction on both files, and leave the recovery file in the
// same one: a crash at any point leaves each row in exactly one of the two.
Esito DatabaseEventi::trasferisciRecupero(const QString& file) {
    const Schema s = schema();
    Database db;
    if (Esito e = db.apri(percorso(), Durata::CartellaDati, &s, AttesaBloccoMs); !e.ok()) return e;
    // Attached as a URI in mode rw, so a file that went away is not created empty.
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded) + QStringLiteral("?mode=rw");
    if (Esito e = db.esegui(QStringLiteral("ATTACH DATABASE ? AS recupero"), {uri}); !e.ok()) return e;
    const QString colonne = ColonneEventi();
    const QString tabella = NomeSql(Tabella);
    Esito e = db.esegui(QStringLiteral("PRAGMA recupero.synchronous=FULL"));
    if (e.ok()) e = db.iniziaTransazione();
    if (e.ok()) {
        e = db.esegui(
            QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM recupero.%1 ORDER BY rowid").arg(tabella, colonne));
        if (e.ok()) e = db.esegui(QStringLiteral("DELETE FROM recupero.%1").arg(tabella));
        if (e.ok()) e = db.confermaTransazione();
        if (!e.ok()) db.annullaTransazione();
    }
    db.esegui(QStringLiteral("DETACH DATABASE recupero"));
    return e;
}

Esito DatabaseEventi::scriviRecupero(const std::deque<RigaInAttesa>& righe) {
    const QString file = fileRecupero();
    const Schema s = schema();
    if (QFileInfo::exists(file)) {
        // Rows still there from an earlier run go first: the new ones are appended after them.
        Database db;
        Esito e = db.apri(file, Durata::CartellaDati, &s);
        if (e.ok()) return aggiungiRighe(db, righe);
        if (e.numero != codici::DatabaseNonValido) return e;
        mettiDaParte(file, e);
    }
    // A new file is filled under a temporary name and renamed into place once complete.
    const QString temporaneo = file + QStringLiteral(".tmp");
    rimuoviFile(temporaneo);
    Esito e = creaDatabase(temporaneo, s, Durata::CartellaDati);
    if (e.ok()) {
        Database db;
        e = db.apri(temporaneo, Durata::CartellaDati, &s);
        if (e.ok()) e = aggiungiRighe(db, righe);
    }
    if (e.ok() && !QFile::rename(temporaneo, file))
        e = Esito::errore(codici::ErroreIO, QStringLiteral("cannot rename %1 to %2").arg(temporaneo, file));
    if (!e.ok()) {
        rimuoviFile(temporaneo);
        return e;
    }
    scriviCartellaSuDisco(QFileInfo(file).absolutePath());
    return {};
}

bool DatabaseEventi::SalvaRigheInUscita() {
    if (attesa_.inAttesa() == 0) return true;
    QElapsedTimer t;
    t.start();
    while (!RiprovaRighe() && t.elapsed() < limiteUscita_) QThread::msleep(PausaUscitaMs);
    if (attesa_.inAttesa() == 0) return true;

    const std::deque<RigaInAttesa> righe = attesa_.togli();
    const Esito e = scriviRecupero(righe);
    if (e.ok()) {
        RegErrore(0, 0, int32_t(righe.size()), QStringLiteral("righe in recupero eventi: ") + fileRecupero());
        return true;
    }
    // Nothing else can keep them: the log keeps each row for a person to enter again.
    RegErrore(0, 0, e.numero, QStringLiteral("error righe in recupero eventi: %1 rows lost, %2")
                                  .arg(righe.size()).arg(e.descrizione));
    for (const RigaInAttesa& r : righe) RegErrore(0, 0, e.numero, QStringLiteral("riga persa eventi: ") + TestoRiga(r.campi));
    return false;
}

} // namespace korb
