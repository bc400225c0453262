// Two demo folders on one host, as the scripts/run of two checkouts starts them: each folder
// written by `korb-demo configura` into a scratch folder and moved in place, its simulators
// (`korb-demo simula`) and then the workstation program running in it. Both workstations
// must receive the alarms of their own receiver-bus boards: the receiver's port of each demo
// is the link in its own folder, by its absolute path, so neither finds the other's lock on
// it. The folders are then made as an older demo left them, naming the link by the same
// relative path, which the simulators mend at their start.
#include "platform/Impostazioni.h"
#include "tests/e2e/ProgrammaKorb.h"
#include "tests/peers/SimulatoriDemo.h"
#include "tests/support/DatiProva.h"
#include "tests/support/Supporto.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace korb {
namespace {

using test::aspetta;

class DemoAffiancate : public ::testing::Test {
protected:
    struct Demo {
        QString cartella;
        QProcess simulatori;
        test::ProgrammaKorb korb;
        ~Demo() {
            if (simulatori.state() != QProcess::NotRunning) {
                simulatori.terminate();
                if (!simulatori.waitForFinished(5000)) simulatori.kill();
            }
        }
    };

    static QString demo() { return QStringLiteral(KORB_DEMO); }

    // As scripts/run writes the folder on first use.
    void configura(Demo& d) {
        QProcess p;
        p.start(demo(), {QStringLiteral("configura"), d.cartella + QStringLiteral(".nuova"), d.cartella});
        ASSERT_TRUE(p.waitForFinished(30000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        ASSERT_TRUE(QDir().rename(d.cartella + QStringLiteral(".nuova"), d.cartella));
    }
    // The simulators, started as scripts/run starts them: once they say "ready" the folder's
    // link leads to their receiver.
    void simula(Demo& d) {
        d.simulatori.setProcessChannelMode(QProcess::MergedChannels);
        d.simulatori.start(demo(), {QStringLiteral("simula"), d.cartella, QStringLiteral("1000")});
        ASSERT_TRUE(d.simulatori.waitForStarted(10000));
        QByteArray uscita;
        ASSERT_TRUE(aspetta(
            [&] {
                uscita += d.simulatori.readAll();
                return uscita.split('\n').contains("ready");
            },
            10000))
            << uscita.toStdString();
    }
    // The zone alarms of the receiver-bus panels (1 to 3) archived so far in the folder.
    static int allarmiRicevitore(const Demo& d) {
        int n = -1;
        test::InterrogaFile(QDir(d.cartella).filePath(QStringLiteral("ekorb.mdb")),
                            QStringLiteral("SELECT COUNT(DISTINCT CodPeriferica) FROM eventi "
                                           "WHERE TipoEvento = 12 AND CodPeriferica IN (1, 2, 3)"),
                            [&](QSqlQuery& q) {
                                if (q.next()) n = q.value(0).toInt();
                            });
        return n;
    }

    test::CartellaTemporanea dir;
};

TEST_F(DemoAffiancate, BothWorkstationsReceiveTheAlarmsOfTheirOwnReceiver) {
    std::array<std::unique_ptr<Demo>, 2> demo;
    for (size_t i = 0; i < demo.size(); ++i) {
        demo[i] = std::make_unique<Demo>();
        demo[i]->cartella = dir.percorso(QStringLiteral("copia%1/demo").arg(i + 1));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(demo[i]->cartella).path()));
        ASSERT_NO_FATAL_FAILURE(configura(*demo[i]));
    }
    auto porta = [](const Demo& d) {
        Impostazioni imp;
        EXPECT_TRUE(imp.carica(QDir(d.cartella).filePath(QStringLiteral("cfg.MDB"))).ok());
        return imp.PortaSeriale(1).toStdString();
    };
    for (auto& d : demo) {
        const std::string link = QDir(d->cartella).filePath(test::LinkRicevitoreDemo).toStdString();
        EXPECT_EQ(porta(*d), link);
        // As an older demo wrote the folder.
        Impostazioni imp;
        ASSERT_TRUE(imp.salva(QDir(d->cartella).filePath(QStringLiteral("cfg.MDB")), QStringLiteral("PortaSeriale1"),
                              QStringLiteral("./ricevitore"))
                        .ok());
        ASSERT_NO_FATAL_FAILURE(simula(*d));
        EXPECT_EQ(porta(*d), link);
        ASSERT_NO_FATAL_FAILURE(d->korb.avvia(d->cartella));
    }

    // Every receiver-bus board raises an alarm within the scenario's first three steps.
    const bool ricevuti = aspetta([&] { return allarmiRicevitore(*demo[0]) == 3 && allarmiRicevitore(*demo[1]) == 3; },
                                  60000);
    for (auto& d : demo) {
        EXPECT_EQ(allarmiRicevitore(*d), 3) << d->cartella.toStdString() << "\n"
                                            << d->korb.readAll().toStdString() << d->simulatori.readAll().toStdString();
        EXPECT_EQ(d->korb.state(), QProcess::Running);
    }
    EXPECT_TRUE(ricevuti);
}

} // namespace
} // namespace korb
