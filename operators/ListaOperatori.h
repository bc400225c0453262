#pragma once
// The operator index: one row per operator of operator.mdb, kept sorted by its text
// (code + " " + surname + " " + name, compared without regard to case; equal texts keep the
// order they came in). Each row holds the code, the text and the operator's access right 0
// (the operator settings), which the rule that nobody is locked out of those settings reads.
// Read at start from operator.mdb and kept in step by the saves and deletions; the operator
// list window shows it (DisplayRole the text, RuoloCodice the code, RuoloDiritto0 the flag).
//
// Whether any operator is defined decides the rights of nobody ("0000"). An index that could
// not be read (missing, locked or damaged operator.mdb) counts as one with operators, so
// that a file in trouble never opens every right.
#include <QAbstractListModel>
#include <QString>
#include <QVector>
#include <cstdint>

namespace korb {

class ListaOperatori : public QAbstractListModel {
    Q_OBJECT
public:
    enum Ruolo { RuoloCodice = Qt::UserRole + 1, RuoloDiritto0 };

    struct Voce {
        QString codice;
        QString testo;
        int16_t diritto0 = 0;   // -1 when the operator holds access right 0
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& genitore = {}) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The whole index at once (the start-up read), or, with `guasta`, the index that could not
    // be read: empty, and standing for operators that may exist.
    void Sostituisci(QVector<Voce> voci);
    void Guasta();
    // A row in its sorted place; the position it took.
    int Aggiungi(Voce v);
    // The first row whose code equals `codice` without regard to case; whether one went.
    bool Togli(const QString& codice);

    int Conta() const { return int(voci_.size()); }
    const Voce& voce(int riga) const { return voci_.at(riga); }
    bool Illeggibile() const { return guasta_; }
    bool OperatoriDefiniti() const { return guasta_ || !voci_.isEmpty(); }
    // -1 when the code is one of the index (without regard to case).
    int16_t EsisteOperatore(const QString& codice) const;
    // The text of the first row of the code; "" when there is none.
    QString GetDescrOperatore(const QString& codice) const;
    // Whether some operator holds access right 0.
    bool QualcunoConDiritto0() const;

private:
    int trova(const QString& codice) const;

    QVector<Voce> voci_;
    bool guasta_ = false;
};

} // namespace korb
