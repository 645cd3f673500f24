#pragma once
// Coordinate transforms for the screens: screen pixels of the map view,
// world Mercator metres, local Mercator metres (world less the loaded
// map's origin) and degrees. The screen ones use the current camera.

#include "cg/Geometry.h"

class sMapProjection {
public:
    // The ground under a pixel (truncated to whole pixels).
    static void TransformScreenToMercator(cg::Point pixel, double* mecx, double* mecy);
    static void TransformScreenToLonLat(cg::Point pixel, double* lon, double* lati);
    static cg::Point TransformLonlatToMercator(cg::Point lonLat);
    static void TransformLocalMercatorToLonlat(double mecx, double mecy, double* lon, double* lati);
    static void TransformMercatorToLonlat(double mecx, double mecy, double* lon, double* lati);
    // The pixel of a position under the current camera, leaving its tilt out.
    static cg::Point TransformLonlatToScreen(double lon, double lati);
};
