#pragma once
// The route graph: one network for the process (links, node table, last
// path), shared by every Routing object, searched with Dijkstra over whole
// links; positions are placed on the nearest link of their floor.

#include <cstdint>
#include <vector>

namespace indoor {

struct RoutePoint {
    double longitude = 0, latitude = 0;
    std::int32_t floor = 0;  // the floor's index in its building
};

struct RouteLink {
    std::int32_t from = 0, to = 0;  // node ids from 1
    float cost = 0;
    RoutePoint start, end;
};

struct RouteEdge {
    std::int32_t neighbour = 0;  // table position (id - 1)
    float cost = 0;
};

struct RouteNode {
    std::int32_t id = 0;
    float distance = 0;
    bool visited = false;
    std::int32_t predecessor = -1;
    std::vector<RouteEdge> edges;  // oldest first; searched newest first
};

struct RouteSnap {
    RoutePoint foot;
    std::int32_t from = 0, to = 0;
};

class Routing {
public:
    Routing() = default;
    Routing(const Routing&) = delete;
    Routing& operator=(const Routing&) = delete;
    // Empties the process-wide network.
    virtual ~Routing();

    // Replaces the network; links with a node id below 1 are left out.
    void LoadLinks(const RouteLink* records, int count);
    // Empty when an end has no link on its floor, cannot be reached, or
    // both ends lie on links from the same node.
    std::vector<RoutePoint> FindRoute(const RoutePoint& start, const RoutePoint& end);

    // For tests and the route layer: the network's links and node count.
    static const std::vector<RouteLink>& links();
    static int nodeCount();
    static void clearNetwork();
};

// The foot of p on segment a-b and its distance, in degrees.
RoutePoint footPoint(const RoutePoint& p, const RoutePoint& a, const RoutePoint& b, double* distance);
// Drops middle points that are exactly collinear with their neighbours on one floor.
std::vector<RoutePoint> simplifyRoute(const std::vector<RoutePoint>& points);

}  // namespace indoor
