from os import PathLike
from typing import Optional, Union

# Any bytes-like object: bytes, bytearray, memoryview.
Buffer = Union[bytes, bytearray, memoryview]

__version__: str

class Error(Exception): ...
class FileError(Error, OSError): ...
class UsageError(Error, ValueError): ...

class Converter:
    def __init__(
        self,
        fontspec: Optional[Union[str, bytes, PathLike[str], PathLike[bytes]]] = None,
        *,
        html: Optional[bool] = None,
        text: bool = False,
        script: Optional[str] = None,
        charset: Optional[str] = None,
    ) -> None: ...
    def convert(self, page: Buffer) -> bytes: ...
    def feed(self, data: Buffer) -> bytes: ...
    def finish(self) -> bytes: ...

def convert(
    page: Buffer,
    fontspec: Optional[Union[str, bytes, PathLike[str], PathLike[bytes]]] = None,
    *,
    html: Optional[bool] = None,
    text: bool = False,
    script: Optional[str] = None,
    charset: Optional[str] = None,
) -> bytes: ...
def charset_names() -> list[str]: ...
