#pragma once
// Store pages of apps. Package ids come from the maker's server, so only a well-formed one is
// used: dot-separated parts of letters, digits and underscores, each part starting with a letter,
// at least two parts. The page is the store's web address (ConfigureGame::strStoreWebAddress)
// followed by "/store/apps/details?id=" and the encoded id, opened once with no fallback.
#include <optional>
#include <string>
#include <string_view>

namespace StoreLink {

bool IsValidPackageId(std::string_view id);
// Nothing (logged) when the id is empty or not well-formed, or the address setting is not https.
std::optional<std::string> StorePageUrl(std::string_view packageId);
// Opens the page; false (logged) when nothing was opened.
bool OpenStorePage(std::string_view packageId);
// This game's own package id, as the platform reports it.
std::string OwnPackageId();

} // namespace StoreLink
