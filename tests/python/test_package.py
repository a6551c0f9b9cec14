"""The package as a user gets it: its help, its type stubs, and the copy that
cmake --install puts into the interpreter's site-packages."""

import ast
import os
import pathlib
import pydoc
import subprocess
import sys
import sysconfig

import bugsim
from bugsim import _bugsim

PACKAGE = pathlib.Path(bugsim.__file__).parent


def test_help_documents_the_trial():
    text = pydoc.render_doc(bugsim.Trial, renderer=pydoc.plaintext)
    for words in ("One bug with its network in its arena", "as --lesion NEURON",
                  "Runs the trial for seconds", "the same keys", "Returns nothing"):
        assert words in text
    assert "bugsim.Trial(net, env" in bugsim.__doc__


def test_the_stubs_name_what_the_module_has():
    tree = ast.parse((PACKAGE / "_bugsim.pyi").read_text())
    stubbed = {}
    for node in tree.body:
        if isinstance(node, ast.ClassDef):
            stubbed[node.name] = {n.name for n in node.body
                                  if isinstance(n, ast.FunctionDef) and not n.name.startswith("_")}
    for name, cls in vars(_bugsim).items():
        if isinstance(cls, type) and not name.startswith("_"):
            public = {n for n in dir(cls) if not n.startswith("_")} - set(dir(ValueError))
            assert stubbed.get(name) == public, name
    assert (PACKAGE / "py.typed").exists()


def test_cmake_install_puts_the_package_into_site_packages(tmp_path):
    build = os.environ["BUG_BUILD_DIR"]
    subprocess.run([os.environ["CMAKE_COMMAND"], "--install", build, "--component", "python"],
                   env={**os.environ, "DESTDIR": str(tmp_path)}, check=True,
                   capture_output=True)
    installed = [p.parent for p in tmp_path.rglob("bugsim/__init__.py")]
    assert len(installed) == 1
    names = {p.name for p in installed[0].iterdir()}
    assert {"__init__.py", "_bugsim.pyi", "py.typed"} <= names
    assert any(n.startswith("_bugsim.") and n.endswith(".so") for n in names)
    site = installed[0].parent
    assert str(site).endswith(sysconfig.get_path("platlib"))
    done = subprocess.run(
        [sys.executable, "-c", "import bugsim; print(bugsim.__file__, bugsim.__version__)"],
        env={**os.environ, "PYTHONPATH": str(site)}, cwd=tmp_path, capture_output=True,
        text=True, check=True)
    assert done.stdout.startswith(str(installed[0]))
