"""Builds the package's native library with the project's own CMake build.

The library goes into the package as ``libs/libkestrum_physics.so``, which the
package loads with ctypes: it uses no part of the Python C API, so one wheel
serves every CPython 3 on the platform, tagged ``py3-none-<platform>``. The
platform tag is the oldest glibc that the library's symbol versions allow
(``manylinux_2_N_<machine>``), read from the library that was built. The
version is the CMake project version.
"""

import os
import re
import shutil
import subprocess
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from setuptools.command.sdist import sdist
from wheel.bdist_wheel import bdist_wheel

PROJECT = Path(__file__).resolve().parent.parent
LIBRARY = "libkestrum_physics.so"


def project_version() -> str:
    """The version in the top-level CMakeLists.txt's project() command."""
    cmake = (PROJECT / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"project\(\s*KestrumCalculatorPhysics\s+VERSION\s+([0-9.]+)", cmake)
    if found is None:
        raise SystemExit("the project's version is not in CMakeLists.txt's project()")
    return found.group(1)


def cmake_build_dir() -> Path:
    return Path(os.environ.get("KESTRUM_PYTHON_BUILD_DIR", PROJECT / "build" / "python-native"))


def glibc_needed(library: Path) -> "tuple[int, int]":
    """The newest glibc symbol version the library needs, from its version-needs section."""
    listing = subprocess.run(["readelf", "-W", "--version-info", str(library)], check=True,
                             capture_output=True, text=True).stdout
    versions = [(int(major), int(minor)) for major, minor in re.findall(r"Name: GLIBC_(\d+)\.(\d+)", listing)]
    return max(versions, default=(2, 17))


class BuildWithNativeLibrary(build_py):
    def run(self) -> None:
        # What an earlier build left (a module since removed) would go into the wheel.
        shutil.rmtree(Path(self.build_lib) / "kestrum_physics", ignore_errors=True)
        super().run()
        build = cmake_build_dir()
        configure = ["cmake", "-S", str(PROJECT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DKESTRUM_BUILD_TESTS=OFF", "-DKESTRUM_PYTHON=ON", "-DKESTRUM_WERROR=ON"]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "kestrum_physics_native"], check=True)
        package = Path(self.build_lib) / "kestrum_physics"
        (package / "libs").mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build / "python" / LIBRARY, package / "libs" / LIBRARY)
        (package / "_version.py").write_text(f'version = "{project_version()}"\n', encoding="utf-8")


class BinaryDistribution(Distribution):
    def has_ext_modules(self) -> bool:
        return True


class PlatformWheel(bdist_wheel):
    def get_tag(self) -> "tuple[str, str, str]":
        platform = super().get_tag()[2]
        library = Path(self.bdist_dir) / "kestrum_physics" / "libs" / LIBRARY
        if platform.startswith("linux_") and library.exists():
            major, minor = glibc_needed(library)
            platform = f"manylinux_{major}_{minor}_" + platform[len("linux_"):]
        return "py3", "none", platform


class NoSourceDistribution(sdist):
    def run(self) -> None:
        raise SystemExit("kestrum_physics has no source distribution of its own: its native library is built "
                         "from the whole project tree, which is the source to distribute; build a wheel "
                         "(python3 -m build --no-isolation --wheel python)")


setup(version=project_version(), distclass=BinaryDistribution,
      cmdclass={"build_py": BuildWithNativeLibrary, "bdist_wheel": PlatformWheel, "sdist": NoSourceDistribution})
