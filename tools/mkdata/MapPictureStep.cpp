// The map pictures of the data set: for every map the scenario step wrote, its picture
// is drawn from the map's own hexes and cut into the 640 × 480 tiles the game reads
// from its "map" folder ("map<picture><column><row>.s16", pictures 0 to 9 with a
// leading 0). The bridges of each picture go into the archive as its map objects
// ("br_<picture>.s16", picture 0 as "br_32.s16"): one image per bridge, the bridge
// blown, laid over the standing bridge of the picture once it is destroyed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MapArt.h"
#include "Mkdata.h"
#include "data/Scenario.h"
#include "engine/ShapeWriter.h"
#include "platform/Kernel.h"

namespace {

constexpr int TILE_WIDTH = 640;
constexpr int TILE_HEIGHT = 480;

std::string TileName(int picture, int column, int row)
{
    char name[32];
    MapTileName(picture, column, row, name, sizeof name);
    return name;
}

std::string ObjectFileName(int picture)
{
    char name[32];
    MapObjectFileName(picture, name, sizeof name);
    return name;
}

bool WriteTiles(const std::string& dir, int picture, const Surface& s)
{
    for (int row = 0; row * TILE_HEIGHT < s.height; ++row)
        for (int col = 0; col * TILE_WIDTH < s.width; ++col) {
            ShapeWriterImage tile;
            tile.width = std::min(TILE_WIDTH, s.width - col * TILE_WIDTH);
            tile.height = std::min(TILE_HEIGHT, s.height - row * TILE_HEIGHT);
            tile.pixels.resize(size_t(tile.width) * size_t(tile.height));
            for (int y = 0; y < tile.height; ++y)
                std::copy_n(s.row(row * TILE_HEIGHT + y) + col * TILE_WIDTH, tile.width,
                            tile.pixels.begin() + ptrdiff_t(y) * tile.width);
            tile.packing = ShapePacking::RAW; // textured ground does not pack
            const std::vector<uint8_t> file = BuildShapeFile({&tile, 1});
            const std::string path = dir + TileName(picture, col, row);
            if (file.empty() || !KernelWriteHostFile(path, file.data(), file.size()))
                return MkdataFail("cannot write %s", path.c_str());
        }
    return true;
}

// The maps whose every scenario is fought in a subarctic winter (November to March),
// by map name, read from the scenario sources: their pictures are drawn under snow.
std::set<std::string> WinterMaps(const std::string& contentDir)
{
    std::map<std::string, bool> winter;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir + "scenario/", ec)) {
        const std::string name = entry.path().filename().string();
        const bool mapSource = name.size() > 8 && name.compare(name.size() - 8, 8, "-map.txt") == 0;
        if (entry.path().extension() != ".txt" || mapSource) continue;
        std::ifstream in(entry.path());
        std::string line, map;
        int month = 0, climate = -1;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string key;
            words >> key;
            if (key == "map") words >> map;
            if (key == "date") {
                int day = 0;
                words >> day >> month;
            }
            if (key == "climate") words >> climate;
        }
        if (map.empty()) continue;
        const bool cold =
            climate == CLIMATE_SUBARCTIC && (month >= 11 || (month >= 1 && month <= 3));
        const auto [it, fresh] = winter.emplace(map, cold);
        if (!fresh) it->second = it->second && cold;
    }
    std::set<std::string> out;
    for (const auto& [map, cold] : winter)
        if (cold) out.insert(map);
    return out;
}

bool MakeMapPictures(MkdataContext& ctx)
{
    const std::set<std::string> winterMaps = WinterMaps(ctx.contentDir);
    const auto started = std::chrono::steady_clock::now();
    const std::string scenarioDir = ctx.outDir + "scenario/";
    const std::string mapDir = ctx.outDir + "map/";
    std::error_code ec;
    std::filesystem::create_directories(mapDir, ec);
    if (ec) return MkdataFail("cannot make %s", mapDir.c_str());
    // Pictures of an earlier run that no map names any more must not linger.
    for (const auto& entry : std::filesystem::directory_iterator(mapDir, ec))
        if (entry.path().extension() == ".s16") std::filesystem::remove(entry.path(), ec);

    std::vector<std::string> maps;
    for (const auto& entry : std::filesystem::directory_iterator(scenarioDir, ec))
        if (entry.path().extension() == ".map") maps.push_back(entry.path().string());
    std::sort(maps.begin(), maps.end());

    std::map<int, std::string> pictures;
    for (const std::string& path : maps) {
        std::vector<uint8_t> bytes;
        auto map = std::make_unique<MapRecord>();
        if (!KernelReadHostFile(path, bytes) || !ParseMapImage(bytes.data(), bytes.size(), *map))
            return MkdataFail("%s: not a map file the game reads", path.c_str());
        const int picture = map->mapPicture;
        const auto [other, fresh] = pictures.emplace(picture, path);
        if (!fresh)
            return MkdataFail("%s and %s both name map picture %d; each map needs its own",
                              other->second.c_str(), path.c_str(), picture);
        MapArtPicture art;
        if (!MapArtDraw(*map, art))
            return MkdataFail("%s: a map of %d x %d hexes does not fit a picture of 1920 x 1920",
                              path.c_str(), map->columns, map->rows);
        if (winterMaps.count(std::filesystem::path(path).stem().string())) MapArtWinter(*map, art);
        if (!WriteTiles(mapDir, picture, art.surface)) return false;
        if (art.bridges.size() > size_t(MAP_OBJECTS_PER_PICTURE))
            return MkdataFail("%s: %zu bridges, a picture holds %d", path.c_str(),
                              art.bridges.size(), MAP_OBJECTS_PER_PICTURE);
        // The game finds each bridge image through its built-in table of sites, so the
        // table must list exactly the bridges drawn here, in this order.
        std::vector<const MapObjectSite*> sites;
        for (int i = 0; i < kMapObjectSiteCount; ++i)
            if (kMapObjectSites[i].picture == picture) sites.push_back(&kMapObjectSites[i]);
        bool agree = sites.size() == art.bridges.size();
        for (size_t i = 0; agree && i < sites.size(); ++i)
            agree =
                sites[i]->pixelX == art.bridges[i].left && sites[i]->pixelY == art.bridges[i].top;
        if (!agree) {
            MkdataFail("%s: the bridges of map picture %d are not the sites the game lists for it "
                       "(Src/data/MapObjectTable.cpp); it should list:",
                       path.c_str(), picture);
            for (const MapArtBridge& b : art.bridges)
                std::fprintf(stderr, "    {%d, %d, %d}, // hex (%d, %d)\n", picture, b.left, b.top,
                             b.column, b.row);
            return false;
        }
        if (!art.bridges.empty() && picture >= MAP_OBJECT_PICTURES)
            return MkdataFail("%s: picture %d has bridges, but only pictures below %d carry map "
                              "objects",
                              path.c_str(), picture, MAP_OBJECT_PICTURES);
        if (!art.bridges.empty()) {
            std::vector<ShapeWriterImage> images;
            for (const MapArtBridge& b : art.bridges)
                images.push_back(ShapeImageFromSurface(b.blown));
            std::vector<uint8_t> file = BuildShapeFile(images);
            if (file.empty())
                return MkdataFail("%s: the bridge images do not form a shape file", path.c_str());
            ctx.AddArchiveMember(ObjectFileName(picture), std::move(file));
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    std::printf("mkdata: %zu map pictures in %lld ms\n", maps.size(), (long long)ms.count());
    return true;
}

MkdataStep s("map pictures", 45, MakeMapPictures);

} // namespace
