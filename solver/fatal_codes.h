// The codes of the solver's fatal errors: shown in the error window and on the last line of
// the result listing.
#pragma once

namespace kvx::solver {

enum FatalCode : int {
    kFatalNodeCount = 101,
    kFatalMaterialCount = 102,
    kFatalSectionCount = 103,
    kFatalMemberCount = 104,
    kFatalElasticSupportCount = 105,
    kFatalInclinedNodeCount = 106,
    kFatalLoadCaseCount = 106,
    kFatalCombinationCount = 107,
    kFatalCombinationTerm = 107, // a term naming no load case
    kFatalNodeRecord = 201,      // also restraint digits and master node chains
    kFatalMaterialRecord = 202,
    kFatalSectionRecord = 203,
    kFatalMemberRecord = 204, // also member geometry and end-connection codes
    kFatalElasticSupportRecord = 204,
    kFatalInclinedNodeRecord = 206, // also three nodes that span no plane
    kFatalStoreTooSmall = 301,
    kFatalNonPositivePivot = 401,
    kFatalNodeLoad = 501, // also an influence-line position naming no node
    kFatalMemberLoad = 502,
    kFatalTemperatureLoad = 503,
    kFatalPrestressLoad = 504,
    kFatalPrescribedDisplacement = 5011,
};

} // namespace kvx::solver
