// The listing form file's strings by name. Each is string k of line l of "FORM.dat" (13
// lines, 73 strings); the text is the file's, the name says which form line is meant.
// Titles, headings and labels are printed as they stand; pictures and rows are pictures.
#pragma once

#include <array>

namespace kvx::solver {

// Strings per line of the form file.
inline constexpr std::array<int, 13> kFormLineCounts = {9, 4, 7, 3, 6, 3, 8, 9, 8, 2, 3, 6, 5};
inline constexpr int kFormStringCount = 73;

struct FormId {
    int line; // 1..13
    int k;    // 1.. the strings of that line
};

namespace form {

// Line 1: the pictures of a count and of a name, the labels of the title block.
inline constexpr FormId kCountPicture{1, 1};
inline constexpr FormId kNamePicture{1, 2};
inline constexpr FormId kFrameNameLabel{1, 3};
// Nodes, materials, sections, members, elastic supports, inclined nodes.
inline constexpr std::array<FormId, 6> kStructureCountLabels{
    {{1, 4}, {1, 5}, {1, 6}, {1, 7}, {1, 8}, {1, 9}}};
// Line 2: nodes.
inline constexpr FormId kNodeTitle{2, 1};
inline constexpr FormId kNodeHeading{2, 2};
inline constexpr FormId kNodeUnits{2, 3};
inline constexpr FormId kNodeRow{2, 4};
// Line 3: members, then materials.
inline constexpr FormId kMemberTitle{3, 1};
inline constexpr FormId kMemberHeading{3, 2};
inline constexpr FormId kMemberUnits{3, 3};
inline constexpr FormId kMemberRow{3, 4};
inline constexpr FormId kMaterialTitle{3, 5};
inline constexpr FormId kMaterialHeading{3, 6};
inline constexpr FormId kMaterialRow{3, 7};
// Line 4: sections.
inline constexpr FormId kSectionTitle{4, 1};
inline constexpr FormId kSectionHeading{4, 2};
inline constexpr FormId kSectionRow{4, 3};
// Line 5: elastic supports, then inclined nodes.
inline constexpr FormId kElasticSupportTitle{5, 1};
inline constexpr FormId kElasticSupportHeading{5, 2};
inline constexpr FormId kElasticSupportRow{5, 3};
inline constexpr FormId kInclinedNodeTitle{5, 4};
inline constexpr FormId kInclinedNodeHeading{5, 5};
inline constexpr FormId kInclinedNodeRow{5, 6};
// Line 6: the load control line.
inline constexpr FormId kLoadControlTitle{6, 1};
inline constexpr FormId kLoadCaseCountLabel{6, 2};
inline constexpr FormId kCombinationCountLabel{6, 3};
// Line 7: a load case's title block.
inline constexpr FormId kLoadCaseTitle{7, 1};
inline constexpr FormId kLoadCaseNumberLabel{7, 2};
inline constexpr FormId kLoadCaseNameLabel{7, 3};
// Node loads, prescribed displacements, member, temperature and prestress loads.
inline constexpr std::array<FormId, 5> kLoadCountLabels{{{7, 4}, {7, 5}, {7, 6}, {7, 7}, {7, 8}}};
// Line 8: node loads (rows of a range a-b, of one node, of a pair a,b), then prescribed
// displacements. String 9 is empty and unused.
inline constexpr FormId kNodeLoadTitle{8, 1};
inline constexpr FormId kNodeLoadHeading{8, 2};
inline constexpr FormId kNodeLoadRangeRow{8, 3};
inline constexpr FormId kNodeLoadRow{8, 4};
inline constexpr FormId kNodeLoadPairRow{8, 5};
inline constexpr FormId kPrescribedTitle{8, 6};
inline constexpr FormId kPrescribedHeading{8, 7};
inline constexpr FormId kPrescribedRow{8, 8};
// Line 9: member loads, the three lines of the load type key, rows as the node loads'.
inline constexpr FormId kMemberLoadTitle{9, 1};
inline constexpr std::array<FormId, 3> kMemberLoadTypeKey{{{9, 2}, {9, 3}, {9, 4}}};
inline constexpr FormId kMemberLoadHeading{9, 5};
inline constexpr FormId kMemberLoadRangeRow{9, 6};
inline constexpr FormId kMemberLoadRow{9, 7};
inline constexpr FormId kMemberLoadPairRow{9, 8};
// Line 10: combinations, the program's title.
inline constexpr FormId kCombinationTitle{10, 1};
inline constexpr FormId kProgramTitle{10, 2};
// Line 11: displacements.
inline constexpr FormId kDisplacementTitle{11, 1};
inline constexpr FormId kDisplacementHeading{11, 2};
inline constexpr FormId kDisplacementRow{11, 3};
// Line 12: member end forces; a member's first row carries its number, every end i row its
// case or combination.
inline constexpr FormId kEndForceTitle{12, 1};
inline constexpr FormId kEndForceCaseHeading{12, 2};
inline constexpr FormId kEndForceCombinationHeading{12, 3};
inline constexpr FormId kEndForceFirstRow{12, 4};
inline constexpr FormId kEndForceRow{12, 5};
inline constexpr FormId kEndForceEndJRow{12, 6};
// Line 13: reactions; a node's first row carries its number.
inline constexpr FormId kReactionTitle{13, 1};
inline constexpr FormId kReactionCaseHeading{13, 2};
inline constexpr FormId kReactionFirstRow{13, 3};
inline constexpr FormId kReactionRow{13, 4};
inline constexpr FormId kReactionCombinationHeading{13, 5};

} // namespace form

} // namespace kvx::solver
