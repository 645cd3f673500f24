#pragma once
// The engine's one entry: flat commands over the one loaded map. Buildings,
// floors and layers are indices from 0; with no map loaded, or an index
// outside its list, queries give 0, an empty string or nothing and commands
// do nothing. x, y are screen pixels (origin top left). Commands that take
// an engine record take it over.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace indoor {

class Map;
class Object;

// The loaded map, or null.
Map* appCurrentMap();

// The database key of every map database (a setting the view hands over).
void appSetDatabaseKey(const std::string& key);

void appLoadData(const std::string& mapFolder);
void appSetScreenSize(int width, int height);
void appInit(int width, int height);
void appResize(int width, int height);
void appRefresh(int flag);
void appRender(bool drawMap);
void appRelease();
void appCommand(int code);
int appPanEvent(int action, float x, float y);
void appMove(float x1, float y1, float x2, float y2);
void appSetZoomScale(float factor);
void appSetZoomBBox(double x1, double y1, double x2, double y2);
float appGetMinZoomDistance();
float appGetMaxZoomDistance();
float appGetZoomDistance();
void appSetZoomDistance(float metres);
double appGetCenter();
double appGetCenterY();
void appSetCenter(double x, double y);
double appGetRotateAngle();
void appSetRotateAngle(double radians);
double appGetPitchAngle();
void appSetPitchAngle(double radians);
void appSetCompassVisible(bool visible);
void appSetCompassMargin(float x, float y);
void appSetCompassLocation(int corner);
// Pixels of the viewport's edges that other views cover.
void appSetCoveredEdges(float top, float left, float bottom, float right);

int appGetBuildingCount();
int appGetCurBuildingNum();
void appChangeBuilding(int b);
std::string appGetBuildingName(int b);
float appGetBuildingAngle(int b);
int appGetFloorCount(int b);
int appGetCurFloorNum(int b);
void appChangeFloor(int b, int f);
void appSetRouteFloor(int floor, bool byIndex);
std::string appGetFloorName(int b, int f);
int appGetFloorLayerCount(int b, int f);
std::string appGetFloorLayerName(int b, int f, int l);
int appGetFloorLayerType(int b, int f, int l);
bool appGetFloorLayerVisible(int b, int f, int l);
void appSetFloorLayerVisible(int b, int f, int l, bool visible);
// The feature under the pixel (highlighted until appClearSelected), owned by the layer.
Object* appGetFloorLayerObject(int b, int f, int l, float x, float y);
void appSetFloorLayerObject(int b, int f, int l, Object* feature);
void appSetFloorLayerStyle(int b, int f, int l, const char* style);
void appSetBaseLayerStyle(int n, const char* style);
void appClearSelected();
void appClearOverlayer();
int appGetBaseLayerCount();
std::string appGetBaseLayerName(int n);
int appGetBaseLayerType(int n);
bool appGetBaseLayerVisible(int n);
void appSetBaseLayerVisible(int n, bool visible);
Object* appGetBaseLayerObject(int n, float x, float y);
void appSetBaseLayerObject(int n, Object* feature);
void appOverLayerAddGeometry(Object* feature);
Object* appGetOverlayObject(float x, float y);
// POI search on a floor's or a base layer's point table (null key or code:
// no test; radius in metres, 0 with lon and lat 0: no circle).
int appFloorLayerPoiSearchCount(int b, int f, int l, const char* nameKey, const char* typeCode, double lon,
                                double lat, double radius);
void appFloorLayerPoiSearch(int b, int f, int l, const char* nameKey, const char* typeCode, int start, int end,
                            std::string& result, double lon, double lat, double radius);
int appBaseLayerPoiSearchCount(int n, const char* nameKey, const char* typeCode, double lon, double lat,
                               double radius);
void appBaseLayerPoiSearch(int n, const char* nameKey, const char* typeCode, int start, int end, std::string& result,
                           double lon, double lat, double radius);
void appLoadRouteNetwork(int b);
int appFindFloorIndex(int b, int floorNumber);
int appSearchRoute(int fromFloor, int toFloor, void* result, double fromLon, double fromLat, double toLon,
                   double toLat);

// The render callback: one UTF-32 character and a cell size in pixels give
// RGBA pixels (width x height x 4, premultiplied), or nothing.
using TextImageCallback = std::function<std::vector<std::uint8_t>(char32_t character, int width, int height)>;
// The measure callback: the character's advance in pixels.
using TextSizeCallback = std::function<float(char32_t character)>;
void appSetTextImageCallback(TextImageCallback callback);
void appSetTextSizeCallback(TextSizeCallback callback);
// Told after every change of the shown floor (building, floor index), whoever made it.
using FloorChangeCallback = std::function<void(int building, int floor)>;
void appSetFloorChangeCallback(FloorChangeCallback callback);
// Renders the character into the atlas; false without a callback or a buffer.
bool appMakeTextImage(char32_t character, int width, int height);
// 28 without a callback.
float appMeasureText(char32_t character);

std::string appGetDataRoot();
std::string appJoinPath(const std::string& s, const std::string& suffix);

// Coordinates of the loaded map (the screen ones need a map; 0 without).
void appLonLatToLocal(double lon, double lat, double* x, double* y);
void appLonLatToMercator(double lon, double lat, double* x, double* y);
void appLocalToLonLat(double x, double y, double* lon, double* lat);
void appMercatorToLonLat(double x, double y, double* lon, double* lat);
void appLocalToMercator(double x, double y, double* wx, double* wy);
void appMercatorToLocal(double wx, double wy, double* x, double* y);
void appScreenToMercator(int px, int py, double* wx, double* wy);
void appLocalToScreen(double x, double y, int* px, int* py);

// Whether anything drawn changed since the last appRender: the view draws
// only then.
bool appNeedsRender();
void markRenderDirty();

// The back colour (red, green, blue, alpha in 0 ... 1).
void appGetBackColor(float rgba[4]);

}  // namespace indoor
