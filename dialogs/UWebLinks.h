#pragma once
// Opening web addresses from the windows. The desktop's opener would also
// run a local program or a desktop file, and the addresses come from the
// configuration and the data, so only http and https addresses are handed to
// it; anything else is logged and left alone.

class QString;

// True for an absolute http or https address with a host.
bool IsWebAddress(const QString& AAddress);
// Opens AAddress with the desktop's web browser when IsWebAddress; false
// (and a log line) otherwise or when the desktop could not open it.
bool OpenWebAddress(const QString& AAddress);
