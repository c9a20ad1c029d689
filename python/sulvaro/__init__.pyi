from os import PathLike
from typing import Optional, Union

__version__: str

class Error(Exception): ...

class Converter:
    def __init__(
        self,
        fontspec: Optional[Union[str, PathLike[str]]] = None,
        *,
        html: bool = True,
        text: bool = False,
        script: Optional[str] = None,
        charset: Optional[str] = None,
    ) -> None: ...
    def convert(self, page: bytes) -> bytes: ...
    def feed(self, data: bytes) -> bytes: ...
    def finish(self) -> bytes: ...

def convert(
    page: bytes,
    fontspec: Optional[Union[str, PathLike[str]]] = None,
    *,
    html: bool = True,
    text: bool = False,
    script: Optional[str] = None,
    charset: Optional[str] = None,
) -> bytes: ...
def charset_names() -> list[str]: ...
