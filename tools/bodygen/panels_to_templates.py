# Writes the loose panels printed by bodygen into the car templates; run from the source folder:
#   build/default/tools/bodygen | python3 tools/bodygen/panels_to_templates.py
# Running it again replaces the panels; the car's root keeps the same total mass.
import json, sys
panels = {}
for line in sys.stdin:
    if not line.startswith('panel'): continue
    t = line.split()
    panels.setdefault(t[1], {})[t[2]] = dict(center=[float(x) for x in t[4:7]], size=[float(x) for x in t[8:11]],
                                              hinge=[float(x) for x in t[12:15]])
joints = {  # mass, type, axis, secondary, low, high
    'Hood': (4, 'Hood', [1, 0, 0], [0, 1, 0], -45, 0),
    'Trunk': (3, 'Trunk', [1, 0, 0], [0, 1, 0], 0, 60),
    'Door_L': (5, 'Door', [0, 1, 0], [0, 0, 1], 0, 60),
    'Door_R': (5, 'Door', [0, 1, 0], [0, 0, 1], -60, 0),
    'Bumper_F': (2.5, 'Bumper_F', [0, 0, 1], [0, 1, 0], -20, 0),
    'Bumper_R': (2.5, 'Bumper_R', [0, 0, 1], [0, 1, 0], -20, 0),
}
r4 = lambda v: [round(x, 4) for x in v]
for car, parts in panels.items():
    path = f'assets/templates/vehicles/{car}.json'
    d = json.load(open(path))
    body = next(c for c in d['children'] if c['name'] == 'Body')
    paint = next(c for c in body['components'] if c['type'] == 'MeshRenderer')['materials']
    names = set(joints)
    rb = next(c for c in d['components'] if c['type'] == 'RigidBody')
    for c in d['children']:  # panels from an earlier run give their mass back to the root first
        if c['name'] in names:
            rb['mass'] += next(x for x in c['components'] if x['type'] == 'RigidBody')['mass']
    d['children'] = [c for c in d['children'] if c['name'] not in names]
    total = 0
    at = d['children'].index(body) + 1
    for name, (mass, kind, axis, second, low, high) in joints.items():
        p = parts[name]
        total += mass
        size = [max(s, 0.04) for s in p['size']]
        node = {
            'name': name, 'position': body['position'],
            'components': [
                {'type': 'MeshFilter', 'mesh': f'vehicles/{car}_{name}'},
                {'type': 'MeshRenderer', 'materials': paint},
                {'type': 'BoxCollider', 'center': r4(p['center']), 'size': r4(size)},
                {'type': 'RigidBody', 'mass': mass, 'drag': 0, 'angularDrag': 0.05},
                {'type': 'ConfigurableJoint', 'connectedBody': '.', 'anchor': r4(p['hinge']), 'axis': axis,
                 'secondaryAxis': second, 'xMotion': 'Locked', 'yMotion': 'Locked', 'zMotion': 'Locked',
                 'angularXMotion': 'Limited', 'angularYMotion': 'Locked', 'angularZMotion': 'Locked',
                 'lowAngularXLimit': {'limit': low}, 'highAngularXLimit': {'limit': high},
                 'projectionMode': 'PositionAndRotation', 'projectionDistance': 0.02, 'projectionAngle': 2},
                {'type': 'VEKO_DetachablePart', 'COM': f'{name}/COM', 'partType': kind},
            ],
            'children': [{'name': 'COM', 'position': r4(p['center'])}],
        }
        d['children'].insert(at, node)
        at += 1
    dm = next(c for c in d['children'] if c['name'] == 'Damage')['components'][0]
    dm['partDamageMultiplier'] = 5  # a crash near 60 km/h loosens the nearest panel, a second knocks it off
    rb['mass'] = rb['mass'] - total  # the car weighs the same with its panels on
    json.dump(d, open(path, 'w'), indent=1)
    open(path, 'a').write('\n')
    print(car, rb['mass'])
