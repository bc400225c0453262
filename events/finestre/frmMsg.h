#pragma once
// The event pop-up: a small window that shows the latest incoming event for a few seconds
// without taking any input or the focus: the name of the panel key (Label1), a one-line
// description of the event (Label2) and a picture chosen by event type (Image1).
//
// Lifetime: the first text put in a closed pop-up loads it (centred on the screen, Timer1
// started afresh, so its first event comes a full 1500 ms later). Every new text sets the
// lifetime counter to 2; each Timer1 event lowers it and the pop-up closes at 0, so it stays
// 1.5 to 3 seconds after its last new text. A closed pop-up forgets its texts and picture.
#include "platform/Temporizzatore.h"

#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class frmMsg;
}

namespace korb {

class IconeGenerali;

class frmMsg : public QWidget {
    Q_OBJECT
public:
    static constexpr int IntervalloTimer1 = 1500;
    static constexpr int16_t VitaPopup = 2;
    static constexpr int16_t TestoTitolo = 1290;   // the window's caption

    // `icone` outlives the window.
    explicit frmMsg(const IconeGenerali& icone, QWidget* parent = nullptr);
    ~frmMsg() override;

    Ui::frmMsg& ui() { return *ui_; }

    // Event dispatch: the key's name, the event text, the picture of the event type, then
    // shown without waiting.
    void MostraPopup(const QString& descrizione, const QString& testo, int16_t tipo);

    // A warning of the lines: the message in Label1, the key's description in Label2, the
    // picture left as it is; shown without waiting.
    void MostraMessaggio(const QString& messaggio, const QString& descrizione);

    // The steps of the fill, for callers that show a message of their own.
    void ImpostaLabel1(const QString& testo);
    void ImpostaLabel2(const QString& testo);
    // The picture of the event type; types without one keep the picture shown.
    void IconaTipoEvento(int16_t tipo);
    // Shown without waiting and without taking the focus.
    void Mostra();

    // Timer event of Timer1.
    void Timer1_Timer();

    bool caricato() const { return caricato_; }
    int16_t contatoreVita() const { return vita_; }
    int16_t iconaMostrata() const { return icona_; }   // slot of the general set, -1 none
    Temporizzatore& Timer1() { return timer1_; }

private:
    void Carica();
    void Chiudi();

    const IconeGenerali& icone_;
    std::unique_ptr<Ui::frmMsg> ui_;
    Temporizzatore timer1_;
    bool caricato_ = false;
    bool centrare_ = false;   // loaded and not yet centred
    int16_t vita_ = 0;
    int16_t icona_ = -1;
};

} // namespace korb
