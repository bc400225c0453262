#pragma once
// Window placement and scaling. Windows were laid out for a screen of 9600 x 7320 twips; the
// size of the maximised main window, measured once at start, maps design coordinates to the
// real screen. When the recorded width is exactly 9600 the routines that scale or centre
// within the main window do nothing.
#include <QPoint>
#include <initializer_list>
#include <span>

class QWidget;

namespace korb {

// The hourglass pointer for the lifetime of the object, when there is a screen to show it on.
class Clessidra {
public:
    Clessidra();
    ~Clessidra();
    Clessidra(const Clessidra&) = delete;
    Clessidra& operator=(const Clessidra&) = delete;

private:
    bool attiva_;
};

class Schermo {
public:
    static constexpr int LarghezzaProgetto = 9600;
    static constexpr int AltezzaProgetto = 7320;

    int LarghezzaSchermo = LarghezzaProgetto;  // twips
    int AltezzaSchermo = AltezzaProgetto;      // twips
    QPoint PosizioneFinestra;                  // left and top of the main window, twips

    // Records the main window's size and position.
    void MisuraSchermo(const QWidget& principale);

    float ScalaX(float x) const;
    float ScalaY(float y) const;

    // Centres a window on the screen (whole twips), with the hourglass shown while it moves.
    static void CentraForm(QWidget& finestra);
    // Gives each of `controlli` the language's font family, keeping its size and style; nothing
    // when the language names none.
    static void FontLingua(std::span<QWidget* const> controlli);
    static void FontLingua(std::initializer_list<QWidget*> controlli) {
        FontLingua(std::span<QWidget* const>(controlli.begin(), controlli.size()));
    }
    // Centres a window within the main window area.
    void CentraSuSchermo(QWidget& finestra) const;
    // Gives a window the main window's size and position.
    void RiportaFinestra(QWidget& finestra) const;

    // Twips and pixels on the widget's screen.
    static int TwipsDaPixel(int px, const QWidget& w, bool orizzontale = true);
    static int PixelDaTwips(int twips, const QWidget& w, bool orizzontale = true);
};

} // namespace korb
