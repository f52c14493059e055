// Puts an object back to a new one of its type: destroyed and made again in
// place. The same as assigning it a new one (x = T()), for less code:
// assigning builds the new one aside, moves it over member by member and
// destroys it again, which for a record of many strings and lists is
// hundreds of bytes at each place.
#pragma once
#include <new>

template <typename T>
void Remake(T& object) {
    object.~T();
    ::new (static_cast<void*>(&object)) T();
}
