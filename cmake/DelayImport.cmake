# Delay-loaded imports for the MinGW builds. A DLL linked through such a library is loaded at the
# first call of one of its functions (mingw-w64's __delayLoadHelper2, in libmingwex, which every
# program links) instead of by the loader before the program's first line: a start that calls
# none of its functions never loads it.
#
# delay_import_library(TARGET NAME) makes the imported library TARGET for NAME.dll at build time
# from the toolchain's own import library libNAME.a: every function that libNAME.a exports,
# listed with the toolchain's nm, goes into a delay import library made by its dlltool. Only
# functions can be delay-loaded; a library's data imports are left out. binutils 2.40's x86-64
# loading code keeps the integer argument registers only: a delay-loaded function that takes a
# floating-point argument gets another number at its first call, so the program calls none.
#
# Run as a script (cmake -P), this file makes one such library: NM, DLLTOOL, IMPORT_LIB, DLL,
# OUTPUT (a file name, made in the working folder), SYMBOL_PREFIX (the leading underscore of
# i686's C names) and KILL_AT (i686: the functions are Name@N in the library and Name in the DLL).

if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIB}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${NM} cannot read ${IMPORT_LIB}")
  endif()
  # A function's thunk is a text symbol ("T"); its import slot (__imp_...) is not.
  string(REGEX MATCHALL "[0-9a-fA-F]+ T [^\n]+" thunks "${symbols}")
  set(functions "")
  foreach(thunk IN LISTS thunks)
    string(REGEX REPLACE "^[0-9a-fA-F]+ T ${SYMBOL_PREFIX}" "" name "${thunk}")
    list(APPEND functions "${name}")
  endforeach()
  # A DLL's interface ids are data it exports, which x86-64's liboleacc.a lists as functions; the
  # program takes them from libuuid.
  list(FILTER functions EXCLUDE REGEX "^(IID|LIBID|CLSID)_")
  list(REMOVE_DUPLICATES functions)
  list(SORT functions)
  list(LENGTH functions count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${IMPORT_LIB} exports no function")
  endif()
  list(JOIN functions "\n" exports)
  file(WRITE ${OUTPUT}.def "LIBRARY ${DLL}\nEXPORTS\n${exports}\n")
  set(kill_at "")
  if(KILL_AT)
    set(kill_at --kill-at)
  endif()
  execute_process(COMMAND ${DLLTOOL} --def ${OUTPUT}.def --dllname ${DLL} ${kill_at} --output-delaylib ${OUTPUT}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${DLLTOOL} made no delay import library for ${DLL}")
  endif()
  return()
endif()

set(DELAY_IMPORT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# binutils before 2.44 (its PR 14339) leaves an i686 delay import's pointer __imp_Name empty, so a
# call through it, as a dllimport declaration compiles, jumps to address 0; a call of the
# function's own thunk (jmp *__imp_Name, which starts with the pointer to the loading code) works.
# The i686 build therefore declares every imported function without dllimport: a plain import
# is then called through its thunk too. Included before any target, this holds for all of them.
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  add_compile_definitions(DECLSPEC_IMPORT=)
endif()

function(delay_import_library target name)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=lib${name}.a
    OUTPUT_VARIABLE import_lib OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${import_lib}")
    message(FATAL_ERROR "The toolchain has no import library lib${name}.a")
  endif()
  if(NOT CMAKE_NM OR NOT CMAKE_DLLTOOL)
    message(FATAL_ERROR "Delay-loaded imports need the toolchain's nm and dlltool")
  endif()
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol_prefix _)
    set(kill_at ON)
  else()
    set(symbol_prefix "")
    set(kill_at OFF)
  endif()
  # Made under a name without a folder: dlltool names the library's symbols after it.
  set(folder ${CMAKE_BINARY_DIR}/delay-imports)
  set(file lib${name}_delay.a)
  file(MAKE_DIRECTORY ${folder})
  add_custom_command(OUTPUT ${folder}/${file}
    COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DIMPORT_LIB=${import_lib}
      -DDLL=${name}.dll -DOUTPUT=${file} -DSYMBOL_PREFIX=${symbol_prefix} -DKILL_AT=${kill_at}
      -P ${DELAY_IMPORT_SCRIPT}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${import_lib} ${DELAY_IMPORT_SCRIPT}
    COMMENT "Making the delay import library of ${name}.dll"
    VERBATIM)
  add_custom_target(${target}_made DEPENDS ${folder}/${file})
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${folder}/${file})
  add_dependencies(${target} ${target}_made)
endfunction()
