#!/usr/bin/env python3
"""Writes an OSM XML extract for the camera converter's benchmark: NODES nodes spread
over Europe, CAMERAS of them tagged as cameras the way mappers tag them (most
highway=speed_camera with a maxspeed in one of its forms, some as the devices of
enforcement relations), the rest ordinary nodes with a few everyday tags.

    python3 bench/make_camera_extract.py OUT.osm [NODES] [CAMERAS]
"""

import random
import sys

MAXSPEEDS = ["30", "50", "50", "70", "80", "100", "30 mph", "40 mph", "70 mph", "none",
             "signals", "50;70", "fast", ""]
ENFORCEMENTS = ["maxspeed", "traffic_signals", "average_speed"]
OTHER_TAGS = ['<tag k="highway" v="crossing"/>', '<tag k="amenity" v="bench"/>',
              '<tag k="natural" v="tree"/>', '<tag k="highway" v="traffic_signals"/>']


def main():
    out_path = sys.argv[1]
    nodes = int(sys.argv[2]) if len(sys.argv) > 2 else 1_000_000
    cameras = int(sys.argv[3]) if len(sys.argv) > 3 else 65_000
    rng = random.Random(1)
    camera_ids = set(rng.sample(range(1, nodes + 1), cameras))
    devices = []
    with open(out_path, "w", encoding="utf-8") as out:
        out.write("<?xml version='1.0' encoding='UTF-8'?>\n")
        out.write('<osm version="0.6" generator="ondivar-bench">\n')
        for node_id in range(1, nodes + 1):
            lat = 36.0 + rng.random() * 34.0
            lon = -10.0 + rng.random() * 40.0
            head = '<node id="%d" version="1" lat="%.7f" lon="%.7f"' % (node_id, lat, lon)
            if node_id in camera_ids:
                if rng.random() < 0.1:
                    devices.append(node_id)
                    out.write(head + "/>\n")
                    continue
                maxspeed = rng.choice(MAXSPEEDS)
                tags = '<tag k="highway" v="speed_camera"/>'
                if maxspeed:
                    tags += '<tag k="maxspeed" v="%s"/>' % maxspeed
                out.write(head + ">" + tags + "</node>\n")
            elif rng.random() < 0.05:
                out.write(head + ">" + rng.choice(OTHER_TAGS) + "</node>\n")
            else:
                out.write(head + "/>\n")
        for number, device in enumerate(devices, 1):
            out.write('<relation id="%d" version="1"><member type="node" ref="%d" '
                      'role="device"/><tag k="type" v="enforcement"/>'
                      '<tag k="enforcement" v="%s"/><tag k="maxspeed" v="%s"/></relation>\n'
                      % (number, device, rng.choice(ENFORCEMENTS), rng.choice(MAXSPEEDS)))
        out.write("</osm>\n")


if __name__ == "__main__":
    main()
