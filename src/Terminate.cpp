// std::terminate's default handler writes the demangled type of the escaping exception to
// stderr, which a GUI program does not have, and pulls the C++ demangler and stdio into the
// program: the i686 release built without this file is 77,312 bytes larger (bench/size.sh,
// January 2027). Defining the handler here keeps the library's version out of the link.
// Exceptions from handlers are caught at the window procedure and shown; reaching terminate is a
// bug, and abort() is all the library would do after writing.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler()
{
    std::abort();
}

}  // namespace __gnu_cxx
