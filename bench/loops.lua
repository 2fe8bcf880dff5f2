-- The loops of the interpreter benchmark, written as the program code writes them: a DO WHILE loop
-- over a LOGICAL condition variable, locals only. Usage: lua5.4 loops.lua <count|horner|calls> <n> <reps>
-- Prints the best time of <reps> runs in seconds and the loop's result.

local function count(n)
  local i = 0
  local goon = true
  while goon do
    i = i + 1
    goon = i < n
  end
  return i
end

local function horner(n)
  local s = 0.0
  local k = 0
  local goon = true
  while goon do
    local x = k * 1.0e-6
    s = s + ((((3.0 * x + 2.0) * x - 1.5) * x + 0.5) * x + 1.0)
    k = k + 1
    goon = k < n
  end
  return s
end

local function addone(k)
  return k + 1
end

local function calls(n)
  local s = 0
  local i = 0
  local goon = true
  while goon do
    s = s + addone(i)
    i = i + 1
    goon = i < n
  end
  return s
end

local loops = { count = count, horner = horner, calls = calls }
local name, n, reps = arg[1], tonumber(arg[2]), tonumber(arg[3] or "1")
local f = loops[name]
if not f then
  io.stderr:write("unknown loop: " .. tostring(name) .. "\n")
  os.exit(1)
end
local best, result = math.huge, nil
for _ = 1, reps do
  local t0 = os.clock()
  result = f(n)
  local t = os.clock() - t0
  if t < best then best = t end
end
print(string.format("%.9f %s", best, tostring(result)))
