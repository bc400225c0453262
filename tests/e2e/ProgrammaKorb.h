#pragma once
// The workstation program itself (korb) as a child process of a test: started in the test's
// folder, offscreen, its output merged for failure messages, and killed when the holder goes
// if it still runs.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace korb::test {

class ProgrammaKorb : public QProcess {
public:
    ~ProgrammaKorb() override {
        if (state() != QProcess::NotRunning) {
            kill();
            waitForFinished(5000);
        }
    }
    // Starts the program in `cartella`; a failure to start fails the running test.
    void avvia(const QString& cartella) {
        setProgram(QStringLiteral(KORB_ESEGUIBILE));
        setWorkingDirectory(cartella);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        setProcessEnvironment(env);
        setProcessChannelMode(QProcess::MergedChannels);
        start();
        ASSERT_TRUE(waitForStarted(10000)) << errorString().toStdString();
    }
};

} // namespace korb::test
