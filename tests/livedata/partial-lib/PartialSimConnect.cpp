// A client library that exports only two of the simulator client
// interface's names: the binding must load it and leave the rest empty.
#include "platform/SimConnectTypes.h"

extern "C" __attribute__((visibility("default"))) HRESULT SimConnect_Open(HANDLE*, const char*, HWND, DWORD,
                                                                          HANDLE, DWORD)
{
    return E_FAIL;
}

extern "C" __attribute__((visibility("default"))) HRESULT SimConnect_Close(HANDLE)
{
    return E_FAIL;
}
