#pragma once

namespace kalvio::language {

// The translations as the build compiled them in from po/<language>.po.
extern const char* const kEnglishCatalog;

}  // namespace kalvio::language
