#pragma once
// The information window, opened from the main menu with the main window disabled: the
// product name, the program's version ("Rel. " + major.minor.revision) and the date of the
// program's own file. Its close button re-enables the main window.
#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class FrmInfo;
}

namespace korb {

class FrmInfo : public QDialog {
    Q_OBJECT
public:
    struct Versione {
        int maggiore = 0, minore = 0, revisione = 0;
    };
    // The version this program was built as.
    static Versione VersioneProgramma();

    // `principale` is the main window the close button enables again (it may be null).
    explicit FrmInfo(QWidget* principale = nullptr);
    ~FrmInfo() override;

    Ui::FrmInfo& ui() { return *ui_; }

    // Load for this program and its own file, then shown without waiting.
    void Mostra();
    // Load: centred on the screen, captions, the version and the last-modified date of
    // `fileProgramma` in the long date format (empty when the file cannot be read).
    void Carica(const Versione& v, const QString& fileProgramma);

    void ChiudiButton_Click();
    void reject() override;   // the window's close and Escape close it as its button does

private:
    QWidget* principale_;
    std::unique_ptr<Ui::FrmInfo> ui_;
};

} // namespace korb
