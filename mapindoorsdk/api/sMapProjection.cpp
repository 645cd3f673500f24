#include "mapindoorsdk/api/sMapProjection.h"

#include "mapindoorsdk/engine/Commands.h"

void sMapProjection::TransformScreenToMercator(cg::Point pixel, double* mecx, double* mecy) {
    double x = 0, y = 0;
    indoor::appScreenToMercator(int(pixel.x), int(pixel.y), &x, &y);
    if (mecx) *mecx = x;
    if (mecy) *mecy = y;
}

void sMapProjection::TransformScreenToLonLat(cg::Point pixel, double* lon, double* lati) {
    double x = 0, y = 0;
    indoor::appScreenToMercator(int(pixel.x), int(pixel.y), &x, &y);
    TransformMercatorToLonlat(x, y, lon, lati);
}

cg::Point sMapProjection::TransformLonlatToMercator(cg::Point lonLat) {
    double x = 0, y = 0;
    indoor::appLonLatToMercator(lonLat.x, lonLat.y, &x, &y);
    return {x, y};
}

void sMapProjection::TransformLocalMercatorToLonlat(double mecx, double mecy, double* lon, double* lati) {
    double a = 0, b = 0;
    indoor::appLocalToLonLat(mecx, mecy, &a, &b);
    if (lon) *lon = a;
    if (lati) *lati = b;
}

void sMapProjection::TransformMercatorToLonlat(double mecx, double mecy, double* lon, double* lati) {
    double a = 0, b = 0;
    indoor::appMercatorToLonLat(mecx, mecy, &a, &b);
    if (lon) *lon = a;
    if (lati) *lati = b;
}

cg::Point sMapProjection::TransformLonlatToScreen(double lon, double lati) {
    double x = 0, y = 0;
    indoor::appLonLatToLocal(lon, lati, &x, &y);
    int px = 0, py = 0;
    indoor::appLocalToScreen(x, y, &px, &py);
    return {double(px), double(py)};
}
