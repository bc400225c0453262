// The workstation program. The configuration folder is the current folder at start; there
// is no command line, environment variable or registry setting.
#include "platform/Log.h"
#include "platform/Stampa.h"
#include "platform/Testi.h"

#include <QApplication>
#include <QDir>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication a(argc, argv);
    const QString PercorsoConfig = QDir::currentPath();

    korb::Log::istanza().Init(100);
    korb::Log::istanza().ImpostaCartella(PercorsoConfig);
    korb::Testi::istanza().Init(650, PercorsoConfig);
    korb::Stampa::istanza().Init(PercorsoConfig);

    QLabel finestra(korb::Testi::istanza().Testo(86));
    finestra.setWindowTitle(korb::Testi::istanza().Testo(86));
    finestra.setMinimumSize(640, 480);
    finestra.setAlignment(Qt::AlignCenter);
    finestra.show();
    return a.exec();
}
