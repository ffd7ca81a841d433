// The standard library reports a misused string or a failed allocation through these functions.
// Its own versions build std::length_error and the like, whose message is a reference-counted
// string of the old ABI: they pull that whole second string class, its exceptions and
// std::random_device into the program: the i686 release built without this file is 82,944 bytes
// larger (bench/size.sh, January 2027). Defining them here keeps the library's versions out of
// the link. All of the library's member that holds them is defined here: a call to any one left
// out would pull that member in, and with it a second definition of every other.
// Nothing in the program catches these types by name: the window procedure and the entry catch
// std::exception and show the exception box, which gives the same text for every exception
// that is not the program's own.
#include <exception>
#include <new>
#include <typeinfo>

namespace {

class LibraryError : public std::exception {
public:
    explicit LibraryError(const char* what) noexcept : what_(what) {}
    const char* what() const noexcept override { return what_; }

private:
    const char* what_;  // the library passes string literals
};

}  // namespace

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* what) { throw LibraryError(what); }
void __throw_domain_error(const char* what) { throw LibraryError(what); }
void __throw_invalid_argument(const char* what) { throw LibraryError(what); }
void __throw_length_error(const char* what) { throw LibraryError(what); }
void __throw_out_of_range(const char* what) { throw LibraryError(what); }
void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryError(format); }
void __throw_runtime_error(const char* what) { throw LibraryError(what); }
void __throw_range_error(const char* what) { throw LibraryError(what); }
void __throw_overflow_error(const char* what) { throw LibraryError(what); }
void __throw_underflow_error(const char* what) { throw LibraryError(what); }

}  // namespace std
