#pragma once
// The program's settings: one XML document per user, merged with the default
// configuration built into the program.
#include <QByteArray>

// The bytes of the built-in default configuration (the resource
// "DEFAULTCONFIG"); empty when the resource is missing.
QByteArray DefaultConfigText();
