#pragma once
// The databases of the configuration folder as the start finds them. Each routine that reads
// one opens it on its own and goes on past a failure with its own log entry and its defaults
// (a file that cannot be written it still reads, read-only): alone, that would let the
// workstation run on defaults that a missing or damaged file replaced, with no word to the
// operator. So the start looks at each file once, logs what is wrong with it and gives the
// operator one message per file that is missing, unreadable, damaged or read-only, naming it.
#include "base/RegistroDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korb {

class Testi;

enum class StatoFile {
    Buono,
    SoloLettura,   // read, but changes are not saved
    Mancante,
    Illeggibile,
    Danneggiato,   // not a database, or one whose pages do not hold together
};

struct EsameFile {
    QString percorso;
    StatoFile stato = StatoFile::Buono;
    QString dettaglio;   // the engine's or the system's words, for the log
};

// `nome` in `cartella`, opened as its readers open it (with `schema`) and checked whole.
EsameFile EsaminaFile(const QString& cartella, const QString& nome, const Schema& schema);

// The operator's message about one file (empty for a good one), in the current language.
QString AvvisoFile(const EsameFile& esame, const Testi& testi);

// The files of `elenco` that belong in the configuration folder `cartella`, each examined;
// every one that is not good logged once. The operator's messages, one per such file, and one
// more when the log's folder does not take its entries (it is the configuration folder).
QStringList ControllaFileConfigurazione(const QString& cartella, const QList<DatabaseInstallazione>& elenco,
                                        const Testi& testi);

} // namespace korb
