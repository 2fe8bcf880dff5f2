-- The loops of the interpreter benchmark, written as the program code writes them: a DO WHILE loop
-- over a LOGICAL condition variable, locals only, the same statements in the same order. The program
-- code's INTEGER arithmetic wraps at 32 bits; Lua's integers are 64 bits wide, so an integer result is
-- wrapped once at the end (no loop here leaves the 32-bit range on the way).
-- Usage: lua5.4 loops.lua <count|horner|calls|fib> <n> <reps>
-- Prints the median time of <reps> runs in seconds and the loop's result.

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
  local s = 0.0
  local i = 0
  local goon = true
  while goon do
    s = s + addone(i)
    i = i + 1
    goon = i < n
  end
  return s
end

-- Fibonacci number n by the tree of its definition, walked with an explicit stack in a table.
local function fib(n)
  local stk = {}
  local a = {}
  a[1] = 0
  a[2] = 1
  local r = 0
  local sp = 1
  stk[sp] = n
  local goon = true
  while goon do
    local i = stk[sp]
    sp = sp - 1
    local small = i < 2
    if small then
      r = r + i
    else
      local k = a[2]
      sp = sp + k
      stk[sp] = i - 1
      sp = sp + k
      stk[sp] = i - 2
    end
    goon = sp > 0
  end
  return r
end

local function wrap32(v)
  if math.type(v) ~= "integer" then
    return v
  end
  v = v & 0xFFFFFFFF
  if v >= 0x80000000 then
    v = v - 0x100000000
  end
  return v
end

local loops = { count = count, horner = horner, calls = calls, fib = fib }
local name, n, reps = arg[1], tonumber(arg[2]), tonumber(arg[3] or "1")
local f = loops[name]
if not f then
  io.stderr:write("unknown loop: " .. tostring(name) .. "\n")
  os.exit(1)
end
local times, result = {}, nil
for r = 1, reps do
  local t0 = os.clock()
  result = wrap32(f(n))
  times[r] = os.clock() - t0
end
table.sort(times)
print(string.format("%.9f %.17g", times[(#times + 1) // 2], result))
