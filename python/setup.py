"""Builds the package's native library with the project's own CMake build.

The library goes into the package as ``libkestrum_physics.so``, which the
package loads with ctypes: it uses no part of the Python C API, so one wheel
serves every CPython 3 on the platform, tagged ``py3-none-<platform>``.
"""

import os
import shutil
import subprocess
from pathlib import Path

from setuptools import Distribution, setup
from setuptools.command.build_py import build_py
from wheel.bdist_wheel import bdist_wheel

PROJECT = Path(__file__).resolve().parent.parent
LIBRARY = "libkestrum_physics.so"


def cmake_build_dir() -> Path:
    return Path(os.environ.get("KESTRUM_PYTHON_BUILD_DIR", PROJECT / "build" / "python-native"))


class BuildWithNativeLibrary(build_py):
    def run(self) -> None:
        super().run()
        build = cmake_build_dir()
        configure = ["cmake", "-S", str(PROJECT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DKESTRUM_BUILD_TESTS=OFF", "-DKESTRUM_PYTHON=ON", "-DKESTRUM_WERROR=ON"]
        if shutil.which("ninja") and not (build / "CMakeCache.txt").exists():
            configure += ["-G", "Ninja"]
        subprocess.run(configure, check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "kestrum_physics_native"], check=True)
        target = Path(self.build_lib) / "kestrum_physics"
        target.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build / "python" / LIBRARY, target / LIBRARY)


class BinaryDistribution(Distribution):
    def has_ext_modules(self) -> bool:
        return True


class PlatformWheel(bdist_wheel):
    def get_tag(self):
        platform = super().get_tag()[2]
        return "py3", "none", platform


setup(distclass=BinaryDistribution, cmdclass={"build_py": BuildWithNativeLibrary, "bdist_wheel": PlatformWheel})
