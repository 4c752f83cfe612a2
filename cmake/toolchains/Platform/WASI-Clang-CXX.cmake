# Read after CMake's own Clang settings. The module is one program with no
# shared libraries, so interprocedural optimisation is whole-program LTO rather
# than CMake's default ThinLTO: across the layers it inlines more of the call's
# path (calcPhysics's module call about 10% faster in node).
set(CMAKE_CXX_COMPILE_OPTIONS_IPO -flto=full)
