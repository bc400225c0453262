#pragma once
// What the operator's session reaches outside the operators: the main window (enabled and
// disabled around the log-in, its banner, its menus by the rights of the operator who logged
// in), the log-in of this workstation's operator on the server of a remote monitoring line,
// and the video client's rights of the operator.
#include "base/ServiziDiritti.h"
#include "platform/Esito.h"

#include <QString>
#include <array>
#include <cstdint>

namespace korb {

class FinestraOperatore {
public:
    virtual ~FinestraOperatore() = default;
    virtual void AbilitaPrincipale(bool abilita) = 0;
    // The caption of the banner, in the font of the language texts.
    virtual void MostraBanner(const QString& testo, const QString& font) = 0;
    // Enables the menu items and toolbar buttons of each access right by it (items the start
    // hid stay hidden, items without their window stay disabled) and shows the DEBUG menu
    // exactly when `debug`.
    virtual void ApplicaDiritti(const std::array<bool, NumDirittiAccesso>& diritti, bool debug) = 0;
};

class LoginServer {
public:
    virtual ~LoginServer() = default;
    // Asks the server of remote monitoring line `linea` for the log-in of its operator; with
    // `reset` the credentials kept for the line are forgotten first.
    virtual void RichiediLoginServer(int16_t linea, bool reset) = 0;
};

class VideoOperatore {
public:
    virtual ~VideoOperatore() = default;
    // The video servers configured; the operator's rights go to the video client only when
    // there is one.
    virtual int16_t NumServerVideo() const = 0;
    virtual Esito DownLoadOperatoreVideo() = 0;
};

} // namespace korb
