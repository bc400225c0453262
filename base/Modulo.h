#pragma once
// A subsystem's module: the one object that owns the subsystem's tables and queues and
// implements the seams the subsystem provides to the others.
//
// The workstation builds its modules in two phases, as plugin systems do: first every module
// is constructed, in start-up order, cheaply and without touching a file; then each is
// connected (its own Collega, typed with the references it needs, so that a forgotten wire
// fails to compile) to the modules and seams it calls. The start-up sequence then runs the
// modules' steps in its fixed order. At a deferred exit the main tick asks every module, in
// start-up order, whether it is ready to close.
namespace korb {

class Modulo {
public:
    virtual ~Modulo() = default;
    // Whether the module has nothing left to finish before the program ends (lines idle,
    // links closed). Asked on every main tick of a deferred exit.
    virtual bool ProntoChiusura() = 0;
};

} // namespace korb
