// What the program puts in place of the C++ runtime's exception machinery.
//
// The program is built without exceptions and handles its failures by
// result; where running out of memory is a matter of the data (a damaged
// database that claims a gigabyte), the store asks for it without throwing.
// The runtime library still has throwing paths of its own: operator new and
// the containers' length checks. Linked as they are, any one of them brings
// in the unwinder, the exception allocator and winpthreads, for errors that
// end the program either way. Here each of them ends it at once, as an
// uncaught exception would, and none of that is linked.
//
// Only the program links this file; the tests keep the library's own.
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

namespace {

[[noreturn]] void OutOfLuck() { std::abort(); }

void* Allocate(std::size_t size) { return std::malloc(size ? size : 1); }

}  // namespace

// The library's default terminate handler prints the exception's demangled
// type on stderr, which a GUI program does not have, and links the demangler
// to do it.
namespace __gnu_cxx {
void __verbose_terminate_handler() { OutOfLuck(); }
}  // namespace __gnu_cxx

// The replaceable allocation functions, without a bad_alloc to throw.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    OutOfLuck();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// The tag of new (std::nothrow), which the library defines in the file of
// its new-handler, with the unwinding tables of that.
namespace std {
extern const nothrow_t nothrow;
const nothrow_t nothrow{};
}  // namespace std

// The hooks through which the library's inline code (a vector grown past
// its largest size, say) would throw. The whole set, so that the library's
// own file of them is never linked beside these.
namespace std {
void __throw_bad_exception() { OutOfLuck(); }
void __throw_bad_alloc() { OutOfLuck(); }
void __throw_bad_array_new_length() { OutOfLuck(); }
void __throw_bad_cast() { OutOfLuck(); }
void __throw_bad_typeid() { OutOfLuck(); }
void __throw_logic_error(const char*) { OutOfLuck(); }
void __throw_domain_error(const char*) { OutOfLuck(); }
void __throw_invalid_argument(const char*) { OutOfLuck(); }
void __throw_length_error(const char*) { OutOfLuck(); }
void __throw_out_of_range(const char*) { OutOfLuck(); }
void __throw_out_of_range_fmt(const char*, ...) { OutOfLuck(); }
void __throw_runtime_error(const char*) { OutOfLuck(); }
void __throw_range_error(const char*) { OutOfLuck(); }
void __throw_overflow_error(const char*) { OutOfLuck(); }
void __throw_underflow_error(const char*) { OutOfLuck(); }
}  // namespace std

// The string members, made here without exceptions. The library's own
// copy of them, made with exceptions, carries landing pads that would link
// the unwinder and winpthreads, 30 KB of unwinding tables besides; with a
// copy in the program the library's is never linked, and of this one only
// the members the program calls are kept.
template class std::basic_string<char>;

// 64-bit division, which the 32-bit processor has not: the compiler calls
// the compiler library for it, which has a whole long division in each of
// its four entries. Here the four share the library's one: unsigned
// quotient and remainder, and the signed ones by their magnitudes, the
// quotient rounded toward zero and the remainder with the dividend's sign,
// as C++ divides. 1 KB less, and the four entries' unwinding tables.
extern "C" {
unsigned long long __udivmoddi4(unsigned long long n, unsigned long long d, unsigned long long* remainder);

namespace {
unsigned long long Magnitude(long long v) { return v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v; }
long long WithSign(unsigned long long magnitude, bool negative) {
    return static_cast<long long>(negative ? 0ULL - magnitude : magnitude);
}
}  // namespace

unsigned long long __udivdi3(unsigned long long n, unsigned long long d) { return __udivmoddi4(n, d, nullptr); }
unsigned long long __umoddi3(unsigned long long n, unsigned long long d) {
    unsigned long long remainder = 0;
    __udivmoddi4(n, d, &remainder);
    return remainder;
}
long long __divdi3(long long n, long long d) {
    return WithSign(__udivmoddi4(Magnitude(n), Magnitude(d), nullptr), (n < 0) != (d < 0));
}
long long __moddi3(long long n, long long d) {
    unsigned long long remainder = 0;
    __udivmoddi4(Magnitude(n), Magnitude(d), &remainder);
    return WithSign(remainder, n < 0);
}
}  // extern "C"
