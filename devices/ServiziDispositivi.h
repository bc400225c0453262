#pragma once
// What the field devices need of the rest of the workstation, as interfaces that devices/
// owns and others implement (the workstation connects them):
//  - MenuRelay: the main window's relay items, shown once the relays have cards.
//  - IndiceRelay: the rule tree of the relays, rebuilt once they are loaded and after a
//    relay is saved.
//  - ServiziVideo: the camera and video-tape services, which the line-kind scan starts for
//    their lines.
namespace korb {

class MenuRelay {
public:
    virtual ~MenuRelay() = default;
    // Makes the relay list item (relaymnu) and the relay panel item (LedMnu) visible.
    virtual void MostraMenuRelay() = 0;
};

class IndiceRelay {
public:
    virtual ~IndiceRelay() = default;
    virtual void CreaIndiceAutoRelay() = 0;
};

class ServiziVideo {
public:
    virtual ~ServiziVideo() = default;
    // Whether the service runs (false: the kind's lines are not served).
    virtual bool AvviaVideoCamera() = 0;
    virtual bool AvviaVideoTape() = 0;
};

} // namespace korb
