#include "mapindoorsdk/engine/Routing.h"

#include <cmath>
#include <deque>

namespace indoor {

namespace routing_detail {

constexpr float kFar = 999999;

struct Network {
    std::vector<RouteLink> links;
    std::vector<RouteNode> nodes;
    std::vector<std::int32_t> path;
};

// Lives to the end of the process, so no teardown runs after it.
Network& network() {
    static Network* n = new Network;
    return *n;
}

bool snap(const Network& net, const RoutePoint& p, RouteSnap& out) {
    double best = kFar;
    bool found = false;
    for (const auto& link : net.links) {
        if (link.start.floor != p.floor || link.end.floor != p.floor) continue;
        double d = 0;
        const RoutePoint foot = footPoint(p, link.start, link.end, &d);
        if (d < best) {
            best = d;
            out.foot = foot;
            out.foot.floor = p.floor;
            out.from = link.from;
            out.to = link.to;
            found = true;
        }
    }
    return found;
}

void dijkstra(Network& net, std::int32_t sourceId) {
    auto& nodes = net.nodes;
    for (auto& n : nodes) {
        n.distance = kFar;
        n.visited = false;
        n.predecessor = -1;
    }
    if (sourceId < 1 || std::size_t(sourceId) > nodes.size()) return;
    nodes[std::size_t(sourceId - 1)].distance = 0;
    for (std::size_t round = 0; round < nodes.size(); ++round) {
        std::size_t pick = nodes.size();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (!nodes[i].visited && (pick == nodes.size() || nodes[i].distance < nodes[pick].distance)) pick = i;
        if (pick == nodes.size()) break;
        RouteNode& n = nodes[pick];
        n.visited = true;
        const auto& edges = n.edges;
        for (auto e = edges.rbegin(); e != edges.rend(); ++e) {
            // Between two nodes joined twice, the newest edge's cost counts.
            float step = e->cost;
            for (auto f = edges.rbegin(); f != edges.rend(); ++f)
                if (f->neighbour == e->neighbour) {
                    step = f->cost;
                    break;
                }
            RouteNode& other = nodes[std::size_t(e->neighbour)];
            const float candidate = n.distance + step;
            if (candidate < other.distance) {
                other.distance = candidate;
                other.predecessor = std::int32_t(pick);
            }
        }
    }
}

// The first link from a to b as stored, or from b to a turned round.
bool linkOf(const Network& net, std::int32_t a, std::int32_t b, RouteLink& out) {
    for (const auto& link : net.links) {
        if (link.from == a && link.to == b) {
            out = link;
            return true;
        }
        if (link.from == b && link.to == a) {
            out = link;
            std::swap(out.from, out.to);
            std::swap(out.start, out.end);
            return true;
        }
    }
    return false;
}

}  // namespace routing_detail

using namespace routing_detail;

RoutePoint footPoint(const RoutePoint& p, const RoutePoint& a, const RoutePoint& b, double* distance) {
    const double bx = b.longitude - a.longitude, by = b.latitude - a.latitude;
    const double t = bx * (p.longitude - a.longitude) + by * (p.latitude - a.latitude);
    RoutePoint foot = a;
    if (t > 0) {
        const double l = bx * bx + by * by;
        if (t >= l) {
            foot = b;
        } else {
            foot.longitude = a.longitude + bx * (t / l);
            foot.latitude = a.latitude + by * (t / l);
        }
    }
    if (distance) *distance = std::hypot(p.longitude - foot.longitude, p.latitude - foot.latitude);
    return foot;
}

std::vector<RoutePoint> simplifyRoute(const std::vector<RoutePoint>& points) {
    if (points.size() < 3) return points;
    std::vector<RoutePoint> kept{points[0], points[1]};
    for (std::size_t i = 2; i < points.size(); ++i) {
        const RoutePoint& c = points[i];
        const RoutePoint& a = kept[kept.size() - 2];
        const RoutePoint& b = kept.back();
        if ((b.longitude - a.longitude) * (c.latitude - b.latitude) ==
                (b.latitude - a.latitude) * (c.longitude - b.longitude) &&
            a.floor == b.floor && b.floor == c.floor)
            kept.pop_back();
        kept.push_back(c);
    }
    return kept;
}

Routing::~Routing() { clearNetwork(); }

void Routing::clearNetwork() {
    Network& net = network();
    net.links.clear();
    net.nodes.clear();
    net.path.clear();
}

const std::vector<RouteLink>& Routing::links() { return network().links; }
int Routing::nodeCount() { return int(network().nodes.size()); }

void Routing::LoadLinks(const RouteLink* records, int count) {
    Network& net = network();
    clearNetwork();
    std::int32_t n = 0;
    for (int i = 0; i < count; ++i) {
        // Ids are 1-based; anything else has no place in the node table.
        if (records[i].from < 1 || records[i].to < 1) continue;
        net.links.push_back(records[i]);
        n = std::max({n, records[i].from, records[i].to});
    }
    net.nodes.resize(std::size_t(n));
    for (std::int32_t i = 0; i < n; ++i) net.nodes[std::size_t(i)].id = i + 1;
    for (const auto& link : net.links) {
        const float c = std::trunc(link.cost);
        net.nodes[std::size_t(link.from - 1)].edges.push_back({link.to - 1, c});
        net.nodes[std::size_t(link.to - 1)].edges.push_back({link.from - 1, c});
    }
}

std::vector<RoutePoint> Routing::FindRoute(const RoutePoint& start, const RoutePoint& end) {
    Network& net = network();
    net.path.clear();
    RouteSnap s, e;
    if (!snap(net, start, s) || !snap(net, end, e)) return {};
    dijkstra(net, s.from);
    std::deque<std::int32_t> path{e.from};
    for (std::int32_t p = net.nodes[std::size_t(e.from - 1)].predecessor; p >= 0; p = net.nodes[std::size_t(p)].predecessor)
        path.push_front(p + 1);
    net.path.assign(path.begin(), path.end());
    if (path.size() < 2 || path.front() != s.from) return {};
    std::vector<RoutePoint> points{start, s.foot};
    RouteLink link;
    if (linkOf(net, path[0], path[1], link)) {
        if (path[1] != s.to) points.push_back(link.start);
        points.push_back(link.end);
    }
    for (std::size_t i = 1; i + 1 < path.size(); ++i)
        if (linkOf(net, path[i], path[i + 1], link)) {
            points.push_back(link.start);
            points.push_back(link.end);
        }
    if (path[path.size() - 2] == e.to && points.size() > 2) points.pop_back();
    points.push_back(e.foot);
    points.push_back(end);
    return simplifyRoute(points);
}

}  // namespace indoor
