// Our plan and tour files (.fplx, .tourx): any file read as the tour window
// and the plan's open command read them, under a locale the first byte picks
// (its low bit: a tour or a plan); what was read is saved as they save it and
// read back, and must come back node for node.
#include "FuzzSupport.h"
#include "dialogs/FFlightPlanList.h"
#include "foundation/CorXML.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* AData, std::size_t ASize)
{
    if (ASize < 1)
        return 0;
    FuzzSetLocale(AData[0] >> 1);
    const bool tour = (AData[0] & 1) == 0;
    const QString file = FuzzTempFile(tour ? "fuzz.tourx" : "fuzz.fplx");
    const QString saved = FuzzTempFile(tour ? "saved.tourx" : "saved.fplx");
    if (!FuzzWriteFile(file, FuzzInput(AData + 1, ASize - 1)))
        return 0;
    const auto load = [tour](const QString& AFile) {
        if (tour)
            return LoadTourFile(AFile);
        // Only a "FlightPlan" element is a plan of ours (the open command
        // refuses any other, also a declaration of that name).
        INodePtr plan = TXMLParser::LoadFromFile(AFile);
        if (plan && (plan->GetNodeType() != ntElement || plan->GetNodeName() != u"FlightPlan"))
            plan.reset();
        if (plan)
            PlanPositionsFromFile(plan);
        return plan;
    };
    INodePtr read;
    try {
        read = load(file);
    } catch (const Exception&) {
        return 0;
    }
    if (!read)
        return 0;
    const QString before = NodeToXML(read);
    if (tour)
        SaveTourFile(read, saved);
    else
        SavePlanFile(read, saved);
    FuzzCheck(NodeToXML(read) == before, "a save changed what it saved");
    INodePtr back;
    try {
        back = load(saved);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        FuzzCheck(false, "a saved file did not read back");
    }
    if (back && NodeToXML(back) != before)
        std::fprintf(stderr, "read:\n%s\nread back:\n%s\n", qPrintable(before), qPrintable(NodeToXML(back)));
    FuzzCheck(back && NodeToXML(back) == before, "a saved file read back different");
    return 0;
}
