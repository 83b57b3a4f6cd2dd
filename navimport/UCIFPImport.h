#pragma once
// The import of the FAA's terminal procedures from one CIFP file: the
// procedures of the database's airports take the place of all procedures.
#include "foundation/CorDOM.h"
#include "foundation/UProgressIntf.h"
#include "navimport/UImportNavData.h"

class TNavData;

// True when the procedures were imported; otherwise the database's
// procedures are unchanged and AMessages has one "Error". Not cancellable.
bool ImportCIFP(TNavData& ANavData, const TNavDataFile& AFile, const INodePtr& AMessages,
                const IProgressIndicatorPtr& AProgress);

// The import driver's hook: ImportCIFP of the last file.
bool ImportCIFPFiles(TNavData& ANavData, const std::vector<TNavDataFile>& AFiles, const INodePtr& AMessages,
                     const IProgressIndicatorPtr& AProgress);
