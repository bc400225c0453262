#pragma once
// The two password windows: the log-in window frmpassw and the password dialog FPassword of a
// protected action. Both are borderless and shown without waiting; every typed character of a
// password shows as "X". They only show and forward: Enter and the cancel button call what the
// operators module gives them, which holds the rules.
#include <QWidget>
#include <functional>
#include <memory>

class QProxyStyle;

namespace Ui {
class frmpassw;
class FPassword;
} // namespace Ui

namespace korb {

class Testi;

class frmpassw : public QWidget {
    Q_OBJECT
public:
    // `conferma` (code, password) is called at Enter in Password.
    explicit frmpassw(std::function<void(const QString&, const QString&)> conferma, QWidget* parent = nullptr);
    ~frmpassw() override;

    Ui::frmpassw& ui() { return *ui_; }
    // Captions 311, 312, 313 and the font of the language texts.
    void Etichetta(const Testi& testi);
    // Both boxes emptied, the focus in Codice.
    void Azzera();

private:
    std::unique_ptr<Ui::frmpassw> ui_;
    QProxyStyle* stile_;
    std::function<void(const QString&, const QString&)> conferma_;
};

class FPassword : public QWidget {
    Q_OBJECT
public:
    FPassword(std::function<void(const QString&)> conferma, std::function<void()> annulla, QWidget* parent = nullptr);
    ~FPassword() override;

    Ui::FPassword& ui() { return *ui_; }
    // The frame's caption is text `testoRichiesta`; FrmPassword text 313, CmdAnnulla text 17.
    void Etichetta(const Testi& testi, int16_t testoRichiesta);
    void Azzera();

protected:
    void keyPressEvent(QKeyEvent* e) override;   // Escape cancels

private:
    std::unique_ptr<Ui::FPassword> ui_;
    QProxyStyle* stile_;
    std::function<void(const QString&)> conferma_;
    std::function<void()> annulla_;
};

// The caption text of the dialog's frame for request code `richiesta`: the text of the
// action, 311 for the codes that have none.
int16_t TestoRichiestaPassword(int16_t richiesta);

} // namespace korb
