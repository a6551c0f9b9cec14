"""Type stubs of the compiled part of bugsim."""

import os
from typing import Any, Dict, List, Optional, Tuple, Union

__version__: str
TICK_SECONDS: float
LEGS: Tuple[str, ...]

Number = Union[int, float, str]
PathLike = Union[str, os.PathLike]
Window = Union[str, Tuple[Number, Optional[Number]]]

def _run_sweep(sweep: PathLike, db: PathLike, threads: int = 0) -> Dict[str, Union[int, float]]:
    """Runs the trials of a sweep file that its database does not hold yet."""

class LinkError(ValueError):
    """A name that the linking of the network does not find."""

class Network:
    """A network of neurons, read from a neuron file or a text."""

    @staticmethod
    def read(path: PathLike) -> Network: ...
    @staticmethod
    def from_text(text: str) -> Network: ...
    def to_text(self) -> str: ...
    @property
    def names(self) -> List[str]: ...

class Environment:
    """An arena, the bug's start pose and the plot slots."""

    @staticmethod
    def read(path: PathLike) -> Environment: ...
    @staticmethod
    def from_text(text: str) -> Environment: ...
    def to_text(self) -> str: ...

class Change:
    """A change made to a trial; Trial.end() ends it."""

    @property
    def option(self) -> str: ...
    @property
    def text(self) -> str: ...
    @property
    def start(self) -> float: ...
    @property
    def until(self) -> Optional[float]: ...

Trace = Dict[str, Any]

class Trial:
    """One bug with its network in its arena, started and ready to step."""

    def __init__(
        self,
        network: Network,
        environment: Environment,
        *,
        seed: Optional[int] = None,
        energy: Number = 999,
        display_interval: int = 2,
        start: Union[None, str, Tuple[Number, Number, Number]] = None,
    ) -> None: ...
    def step(self, n: int = 1) -> None: ...
    def run(
        self,
        *,
        seconds: Optional[Number] = None,
        ticks: Optional[int] = None,
        every: int = 1,
    ) -> Trace: ...
    def metrics(
        self,
        from_seconds: Optional[Number] = None,
        *,
        windows: Optional[Dict[str, Window]] = None,
    ) -> Dict[str, Any]: ...
    def metrics_json(
        self,
        from_seconds: Optional[Number] = None,
        *,
        windows: Optional[Dict[str, Window]] = None,
    ) -> str: ...
    def set_iext(self, name: str, nanoamperes: Number) -> None: ...
    def set_start(self, x: Number, y: Number, heading: Number) -> None: ...
    def set(
        self,
        neuron: str,
        field: str,
        value: Number,
        *,
        at: Optional[Number] = None,
        until: Optional[Number] = None,
    ) -> Change: ...
    def weight(
        self,
        sender: str,
        receiver: str,
        nanoamperes: Number,
        *,
        at: Optional[Number] = None,
        until: Optional[Number] = None,
    ) -> Change: ...
    def cut(
        self,
        sender: str,
        receiver: str,
        *,
        at: Optional[Number] = None,
        until: Optional[Number] = None,
    ) -> Change: ...
    def lesion(
        self, neuron: str, *, at: Optional[Number] = None, until: Optional[Number] = None
    ) -> Change: ...
    def clamp(
        self,
        neuron: str,
        millivolts: Number,
        *,
        at: Optional[Number] = None,
        until: Optional[Number] = None,
    ) -> Change: ...
    def pulse(
        self,
        neuron: str,
        nanoamperes: Number,
        *,
        at: Optional[Number] = None,
        until: Optional[Number] = None,
    ) -> Change: ...
    def lift(
        self, leg: str, *, at: Optional[Number] = None, until: Optional[Number] = None
    ) -> Change: ...
    def end(self, change: Change) -> None: ...
    def state(self) -> Dict[str, Any]: ...
    @property
    def tick(self) -> int: ...
    @property
    def time(self) -> float: ...
    @property
    def died(self) -> Optional[int]: ...
    @property
    def x(self) -> float: ...
    @property
    def y(self) -> float: ...
    @property
    def heading(self) -> float: ...
    @property
    def energy(self) -> float: ...
    @property
    def feet(self) -> Tuple[int, int, int, int, int, int]: ...
    @property
    def neurons(self) -> List[str]: ...
    def V(self, name: str) -> float: ...
    def F(self, name: str) -> float: ...
    def I(self, name: str) -> float: ...
