#pragma once
// What the icon catalogue's tests share: a folder that is both the configuration and the data
// folder, with cfg.MDB and cfgico.mdb as the set-up tool writes them, a catalogue connected to
// it, rows written into `icone` and picture files written into map/ and icons/. Header only.
#include "base/ModuloBase.h"
#include "base/Schermo.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "tests/support/DatiProva.h"
#include "tests/support/InstallaModulo.h"
#include "tests/support/Supporto.h"
#include "views/CatalogoIcone.h"
#include "views/ModuloViste.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>
#include <gtest/gtest.h>

namespace korb::test {

// A picture of one colour.
inline QImage Tinta(QSize lato, QColor colore) {
    QImage i(lato, QImage::Format_ARGB32);
    i.fill(colore);
    return i;
}

// An icon file holding the images in this order, each entry as Qt writes a one-image icon.
inline QByteArray IconaMultipla(const QList<QImage>& immagini) {
    QList<QByteArray> voci, dati;
    for (const QImage& i : immagini) {
        QByteArray uno;
        QBuffer b(&uno);
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(QImageWriter(&b, "ico").write(i));
        voci << uno.mid(6, 16);
        dati << uno.mid(qFromLittleEndian<quint32>(uno.constData() + 18));
    }
    QByteArray r(6, '\0');
    r[2] = 1;
    r[4] = char(immagini.size());
    quint32 posizione = quint32(6 + 16 * immagini.size());
    for (int n = 0; n < voci.size(); ++n) {
        QByteArray v = voci[n];
        qToLittleEndian<quint32>(quint32(dati[n].size()), v.data() + 8);
        qToLittleEndian<quint32>(posizione, v.data() + 12);
        posizione += quint32(dati[n].size());
        r += v;
    }
    for (const QByteArray& d : dati) r += d;
    return r;
}

struct BancoIcone {
    BancoIcone() : cfg(dir.percorso()) {
        for (const auto& [file, esito] : InstallaDatabaseDi<ModuloBase>(dir.percorso())) EXPECT_TRUE(esito.ok());
        for (const auto& [file, esito] : InstallaDatabaseDi<ModuloViste>(dir.percorso())) EXPECT_TRUE(esito.ok());
        QDir(dir.percorso()).mkpath("map");
        QDir(dir.percorso()).mkpath("icons");
        catalogo.Collega({cfg, schermo, [] { return nullptr; }});
        catalogo.InitIcone();
    }
    // A statement on cfgico.mdb (data folder) or cfg.MDB (configuration folder).
    void sql(const QString& file, const QString& istruzione, const Parametri& p = {}) {
        Database db;
        Esito e = db.apri(dir.percorso(file), file == CatalogoIcone::NomeFile ? Durata::CartellaDati
                                                                                : Durata::CartellaConfigurazione);
        if (e.ok()) e = db.esegui(istruzione, p);
        ASSERT_TRUE(e.ok()) << istruzione.toStdString() << ": " << e.descrizione.toStdString();
    }
    // A row of icone; an invalid QVariant stores Null.
    void riga(QVariant tipo, QVariant id, QVariant file, QVariant descrizione) {
        sql("cfgico.mdb", "INSERT INTO icone (tipo, idIcone, FileIcone, Descrizione) VALUES (?, ?, ?, ?)",
            {tipo, id, file, descrizione});
    }
    // The rows of icone in table order, as "tipo|idIcone|FileIcone|Descrizione" (Null as "<null>").
    QStringList righe() {
        QStringList r;
        EXPECT_TRUE(InterrogaFile(dir.percorso("cfgico.mdb"),
                                  "SELECT tipo, idIcone, FileIcone, Descrizione FROM icone ORDER BY rowid",
                                  [&](QSqlQuery& q) {
                                      while (q.next()) {
                                          QStringList c;
                                          for (int i = 0; i < 4; ++i)
                                              c << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
                                          r << c.join('|');
                                      }
                                  }));
        return r;
    }
    void file(const QString& nome, const QByteArray& byte) {
        QFile f(dir.percorso(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nome.toStdString();
        f.write(byte);
    }
    void bmp(const QString& nome, QColor colore, QSize lato = {32, 32}) {
        ASSERT_TRUE(Tinta(lato, colore).save(dir.percorso(nome), "BMP")) << nome.toStdString();
    }

    CartellaTemporanea dir;
    CatturaLog log;
    Configurazione cfg;
    Schermo schermo;
    CatalogoIcone catalogo;
};

// The colour at the middle of a picture, and its size.
inline QColor Centro(const QPixmap& p) { return p.toImage().pixelColor(p.width() / 2, p.height() / 2); }
inline bool Uguali(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.toImage().convertToFormat(QImage::Format_ARGB32) == b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace korb::test
