#pragma once
// A 1-based table with a separate count, as the system's shared tables are. Access by index
// is checked: an index outside 1..Num() logs once through RegErrore with the caller's text and
// yields a neutral value instead of undefined behaviour.
#include "base/RegErrore.h"

#include <vector>

namespace korb {

template <class T>
class TabellaUno {
public:
    int Num() const { return int(voci_.size()); }
    bool valido(int i) const { return i >= 1 && i <= Num(); }

    // Pointer to entry i, or nullptr (logged with `chi`) when i is out of range.
    T* at(int i, const char* chi = "TabellaUno") {
        if (valido(i)) return &voci_[size_t(i - 1)];
        RegErrore(0, 0, 9, QString::fromLatin1(chi));
        return nullptr;
    }
    const T* at(int i, const char* chi = "TabellaUno") const { return const_cast<TabellaUno*>(this)->at(i, chi); }

    // Copy of entry i, or a default-constructed value (logged) when out of range.
    T valore(int i, const char* chi = "TabellaUno") const {
        const T* p = at(i, chi);
        return p ? *p : T{};
    }

    // Unchecked access for loops over 1..Num().
    T& operator[](int i) { return voci_[size_t(i - 1)]; }
    const T& operator[](int i) const { return voci_[size_t(i - 1)]; }

    int aggiungi(T v) { voci_.push_back(std::move(v)); return Num(); }   // index of the new entry
    void ridimensiona(int n) { voci_.resize(size_t(std::max(n, 0))); }
    void svuota() { voci_.clear(); }

    auto begin() { return voci_.begin(); }
    auto end() { return voci_.end(); }
    auto begin() const { return voci_.begin(); }
    auto end() const { return voci_.end(); }

private:
    std::vector<T> voci_;
};

} // namespace korb
