"""Fixtures of the package's tests: the library's answers that the native build wrote, and the kinds of column."""

import os
from typing import List, Tuple

import pytest



@pytest.fixture(scope="session")
def corpus() -> List[Tuple[str, str]]:
    """(command, answer) pairs that CalcPhysics answered, written by the native build."""
    path = os.environ.get("KESTRUM_PYTHON_CORPUS")
    if not path:
        pytest.fail("KESTRUM_PYTHON_CORPUS names no file of commands and answers")
    with open(path, "rb") as corpus_file:
        texts = corpus_file.read().decode("utf-8").split("\0")
    texts.pop()
    pairs = list(zip(texts[0::2], texts[1::2]))
    assert len(pairs) > 1000
    return pairs


@pytest.fixture(params=["numpy", "lists"])
def columns_kind(request) -> str:
    """Runs a test with columns that are NumPy arrays, where NumPy is installed, and with lists."""
    if request.param == "numpy":
        pytest.importorskip("numpy")
    return request.param
